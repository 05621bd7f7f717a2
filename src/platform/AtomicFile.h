#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumigraf {

// A file written beside its target and put in the target's place only once it is
// complete. Where the file system allows it the data lives in an unnamed file until
// then, so a process killed mid-write leaves nothing behind; elsewhere it is a hidden
// temporary file that a signal, or the next write into that folder a minute later,
// removes. Destroying an uncommitted file discards it and leaves the target as it was.
class PendingFile {
public:
    // Throws Error naming the target when the folder cannot take the file.
    explicit PendingFile(std::string target);
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& target() const { return m_target; }
    bool open() const { return m_fd >= 0; }

    void write(std::span<const std::uint8_t> data);
    // Puts the file at its target, replacing what stands there (keeping its
    // permissions). Throws Error naming the target; the target is then untouched.
    void commit();
    // Gives the file up; the target is untouched.
    void discard() noexcept;

private:
    std::string m_target;
    std::string m_tempPath; // empty for an unnamed file
    int m_fd = -1;
    int m_slot = -1; // its place among the named files a signal removes
};

// Writes data through a PendingFile: on any failure the target is left as it was and
// Error names the target.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data);

// Whether a file name is one of the temporary names PendingFile gives
// (".lumigraf-0123456789abcdef.tmp"). Only such a file that also carries the mark
// PendingFile sets on it is ever removed as a leftover.
bool isTemporaryName(const std::string& name);

// Removes the named temporary files of writes now under way. Safe to call from a
// signal handler, which then ends the process.
void removeTemporariesNow() noexcept;

} // namespace lumigraf
