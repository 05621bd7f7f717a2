#pragma once

namespace lumigraf::imagelist {

// The entries of the list's context menu that run a command.
enum class BrowserCommand {
    ExifInfo,
    SelectAll,
    AddFolder,
    AddFiles,
    Remove,
    Clear,
    Refresh,
    RotateCw,
    RotateCcw,
    FlipHorizontal,
    FlipVertical,
    FullScreen,
};

} // namespace lumigraf::imagelist
