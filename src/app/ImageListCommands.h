#pragma once

#include <QString>

namespace lumigraf {

// Where a key moves the current picture.
enum class ListJump { First, Last, PageUp, PageDown };

// Columns the list sorts by, in the order of the main window's headers.
enum class SortColumn { FileName = 0, Type = 1, Size = 2, DateTime = 3 };

// What the main window asks of the image list and its thumbnail browser. The image
// list implements it and hands itself to TForm1::attachImageList; its widgets go
// into the places TForm1 keeps for them (listPlace(), previewPlace(), the bars).
//
// The browser's list leaves mouse-wheel messages alone: the main window scrolls it
// by whole rows (scrollListBy) under the wheel rule of WheelRule.h.
class ImageListCommands {
public:
    virtual ~ImageListCommands() = default;

    virtual void addFiles() = 0;
    virtual void addFolder() = 0;
    virtual void removeSelected() = 0;
    virtual void clearList() = 0;
    virtual void previousPicture() = 0;
    virtual void nextPicture() = 0;
    virtual void jump(ListJump where) = 0;
    virtual void selectAll() = 0;
    virtual void fullScreen() = 0;
    virtual void sortBy(SortColumn column) = 0;
    // Whether the column's last sort was ascending (false before its first).
    virtual bool sortAscending(SortColumn column) const = 0;

    // A path a later start of the program handed over (absolute, may name anything).
    virtual void addHandedOverPicture(const QString& path) = 0;
    // The path the program was started with; the file must exist.
    virtual void addStartupPicture(const QString& path) = 0;

    virtual int entryCount() const = 0;
    // Moves the list's vertical scroll position by pixels (negative: up).
    virtual void scrollListBy(int pixels) = 0;

    // Turning and flipping the selected pictures in place, by the direction values of
    // the controls: cw_button2 Rotate 0 (a quarter turn counter-clockwise), ccw_button
    // Rotate 1 (clockwise), sx_button Flip 0 (upside down), zy_button Flip 1 (mirror).
    virtual void RotateSelected(int direction) = 0;
    virtual void FlipSelected(int direction) = 0;
};

} // namespace lumigraf
