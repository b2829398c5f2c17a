#pragma once

#include "RegistryInterface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ordavia::about::testing {

// A registry in memory that behaves as the system's does for the three
// calls, and remembers how it was called. Names match case for case, so a
// misspelt name is not forgiven.
class FakeRegistry : public RegistryInterface {
public:
    struct Value {
        std::uint32_t type;
        std::string data;
    };
    struct Open {
        RegistryKey root;
        std::string subKey;
        std::uint32_t access;
    };
    struct Query {
        std::string valueName;
        std::uint32_t statedSize;
        bool bufferClear; // the whole stated size held NULs when the call came
    };

    std::vector<Open> opens;
    std::vector<Query> queries;
    bool failEverything = false; // every call throws, as a broken layer might

    void AddKey(RegistryKey root, const std::string& subKey) { keys_[{root, subKey}]; }

    // The data as the system keeps it: a string value with its closing NUL.
    void SetString(RegistryKey root, const std::string& subKey, const std::string& name, const std::string& text)
    {
        SetValue(root, subKey, name, RegSz, text + '\0');
    }

    void SetValue(RegistryKey root, const std::string& subKey, const std::string& name, std::uint32_t type,
                  std::string data)
    {
        keys_[{root, subKey}][name] = {type, std::move(data)};
    }

    std::size_t OpenHandles() const { return handles_.size(); }

    std::int32_t OpenKey(RegistryKey root, const std::string& subKey, std::uint32_t access, RegistryKey& key) override
    {
        opens.push_back({root, subKey, access});
        ThrowIfBroken();
        const auto found = keys_.find({root, subKey});
        if (found == keys_.end())
            return RegFileNotFound;
        key = nextHandle_++;
        handles_[key] = &found->second;
        return RegSuccess;
    }

    std::int32_t QueryValue(RegistryKey key, const std::string& valueName, std::uint32_t& type, char* data,
                            std::uint32_t& size) override
    {
        ThrowIfBroken();
        queries.push_back({valueName, size, std::all_of(data, data + size, [](char c) { return c == '\0'; })});
        const auto handle = handles_.find(key);
        if (handle == handles_.end())
            return RegInvalidHandle;
        const auto value = handle->second->find(valueName);
        if (value == handle->second->end())
            return RegFileNotFound;
        const std::string& bytes = value->second.data;
        type = value->second.type;
        if (bytes.size() > size) {
            size = static_cast<std::uint32_t>(bytes.size());
            return RegMoreData;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        size = static_cast<std::uint32_t>(bytes.size());
        return RegSuccess;
    }

    std::int32_t CloseKey(RegistryKey key) override
    {
        ThrowIfBroken();
        return handles_.erase(key) == 1 ? RegSuccess : RegInvalidHandle;
    }

private:
    using Values = std::map<std::string, Value>;

    void ThrowIfBroken() const
    {
        if (failEverything)
            throw std::runtime_error("registry layer failed");
    }

    std::map<std::pair<RegistryKey, std::string>, Values> keys_;
    std::map<RegistryKey, Values*> handles_;
    RegistryKey nextHandle_ = 0x1000;
};

} // namespace ordavia::about::testing
