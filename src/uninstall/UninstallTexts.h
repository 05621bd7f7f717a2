/*
 * The fixed texts of the uninstaller's message boxes and window, inline so that several source
 * files can include them.
 */
#pragma once

namespace lumigraf::uninstall {

// The uninstaller's own words, as the user sees them.
inline constexpr const char* kTitle = "Lumigraf Uninstall";
inline constexpr const char* kTipCaption = "Tip";
inline constexpr const char* kQuestion =
    "Are you sure you want to completely remove Lumigraf and all of it's components?";
// The comma is the full-width one (U+FF0C).
inline constexpr const char* kRunning = "Lumigraf Runing\xEF\xBC\x8C"
                                        "Can't Uninstall!";
// Differs from the next text by one exclamation mark only: two for a list that cannot be read, one
// for a wrong first line.
inline constexpr const char* kListUnreadable = "Removed Error!!";
inline constexpr const char* kListWrongMarker = "Removed Error!";
inline constexpr const char* kMenuEntryStays =
    "Can not delete program item,Uninstall not be complete.";
inline constexpr const char* kRemoved = "Lumigraf was successfully removed from your computer.";
inline constexpr const char* kRefusedIntro =
    "These lines of Uninstall.txt were left alone: they name paths outside the "
    "installation folder.";
// QString::arg puts the folder's path in place of %1.
inline constexpr const char* kCopyFailed =
    "The uninstaller could not copy itself into the temporary folder %1. Nothing was "
    "removed.";

} // namespace lumigraf::uninstall
