#pragma once

namespace lumigraf::editor {

// Sets a flag for the guard's lifetime and puts back the value it had, so guards
// may nest.
class [[nodiscard]] FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag), m_previous(flag) { flag = true; }
    ~FlagGuard() { m_flag = m_previous; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace lumigraf::editor
