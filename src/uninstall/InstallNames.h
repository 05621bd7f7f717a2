#pragma once

#include <array>

namespace lumigraf::uninstall {

// The names the installer gives what it lays out (cmake/InstallLayout.cmake holds the
// same names); the uninstaller recognises its own files by them.

// The main program's file name in the installation folder. The running check looks for
// it in the executables of all processes.
inline constexpr const char* kProgramFileName = "LumigrafSoftware";
// The uninstaller's file name in the installation folder: under it, it runs stage 1.
inline constexpr const char* kStageOneFileName = "lumigraf-uninstall";
// The temporary copy that runs stage 2.
inline constexpr const char* kTemporaryFileName = "VexoUtemp";
// The desktop identity: the desktop entry, icon and metainfo files are named after it.
inline constexpr const char* kAppId = "io.github.lumigraf.Lumigraf";
// The installation folder under the prefix, and the launchers in <prefix>/bin.
inline constexpr const char* kLibFolder = "lib";
inline constexpr const char* kProgramFolder = "lumigraf";
inline constexpr std::array<const char*, 3> kLaunchers = {"lumigraf", "lumigraf-cli",
                                                          "lumigraf-uninstall"};
inline constexpr std::array<int, 4> kIconSizes = {48, 64, 128, 256};
inline constexpr std::array<const char*, 2> kManualPages = {"lumigraf.1.gz", "lumigraf-cli.1.gz"};

} // namespace lumigraf::uninstall
