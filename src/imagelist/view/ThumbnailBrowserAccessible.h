#pragma once

#include "PaintedRowsAccessible.h"

namespace lumigraf::imagelist {

class ThumbnailBrowser;

// What screen readers see of the thumbnail list: a list whose items are its rows,
// each named by its picture's file name and marked selected as the list shows it.
class ThumbnailBrowserAccessible : public PaintedRowsAccessible {
public:
    explicit ThumbnailBrowserAccessible(ThumbnailBrowser* browser);

    int rowCount() const override;
    QString rowName(int row) const override;
    bool rowSelected(int row) const override;
    bool multiSelectable() const override { return true; }
    QRect rowPlace(int row) const override;
    int rowAt(int y) const override;

    const ThumbnailBrowser& browser() const;
};

// Registers the factory that gives every ThumbnailBrowser the interface above.
void installThumbnailBrowserAccessible();

} // namespace lumigraf::imagelist
