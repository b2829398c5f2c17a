#pragma once

namespace ordavia {

// The file that FileReplacer writes before it puts it in place, as its
// hook FileReplacer::WriteTemporary sees it: on POSIX an open descriptor,
// which a test of the POSIX writer may swap for another (/dev/full).
class TemporaryFile {
public:
    explicit TemporaryFile(int descriptor) : descriptor_(descriptor) {}

    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace ordavia
