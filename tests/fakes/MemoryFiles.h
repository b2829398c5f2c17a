#pragma once

#include "InputFilesInterface.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ordavia::testing {

// Files held in memory. Tracks which paths are held, how many bytes each
// read took, and can fail a read, give a few bytes a read, or report a
// length of its own.
class MemoryFiles : public InputFilesInterface {
public:
    struct Entry {
        std::string bytes;
        std::optional<std::uint64_t> statedLength; // what Length() says, if not the size
        std::optional<OpenError> openError;
        std::size_t failReadAfter = std::string::npos; // a read past this offset fails
        std::size_t chunk = 0;                         // the most one read gives, when set
    };

    std::map<std::string, Entry> files;
    std::map<std::string, int> held; // path -> number of open handles
    std::map<std::string, std::size_t> bytesRead;
    std::map<std::string, std::string> shownAs; // how ShownPath writes a path, where not as it is

    void Add(const std::string& path, std::string bytes) { files[path].bytes = std::move(bytes); }

    OpenResult Open(const std::string& path) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return {nullptr, {OpenFailure::NotFound, {}}};
        if (it->second.openError)
            return {nullptr, *it->second.openError};
        return {std::make_unique<File>(*this, path), {}};
    }

    std::string BareName(const std::string& path) const override
    {
        auto slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::string ShownPath(const std::string& path) const override
    {
        auto it = shownAs.find(path);
        return it == shownAs.end() ? path : it->second;
    }

    bool IsHeld(const std::string& path) const
    {
        auto it = held.find(path);
        return it != held.end() && it->second > 0;
    }

private:
    class File : public InputFile {
    public:
        File(MemoryFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) { ++owner_.held[path_]; }
        ~File() override { --owner_.held[path_]; }

        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            const Entry& entry = owner_.files.at(path_);
            if (offset_ >= entry.failReadAfter)
                return -1;
            std::size_t n = std::min(size, entry.bytes.size() - std::min(offset_, entry.bytes.size()));
            if (entry.chunk != 0)
                n = std::min(n, entry.chunk);
            std::memcpy(buffer, entry.bytes.data() + offset_, n);
            offset_ += n;
            owner_.bytesRead[path_] = offset_;
            return static_cast<std::ptrdiff_t>(n);
        }

        std::uint64_t Length() const override
        {
            const Entry& entry = owner_.files.at(path_);
            return entry.statedLength.value_or(entry.bytes.size());
        }

    private:
        MemoryFiles& owner_;
        std::string path_;
        std::size_t offset_ = 0;
    };
};

} // namespace ordavia::testing
