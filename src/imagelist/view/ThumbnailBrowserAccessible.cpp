/*
 * Answers questions about the rows by reading the browser's model afresh on each call, keeping no
 * copy of names, selection or scroll offset here.
 */
#include "ThumbnailBrowserAccessible.h"

#include "ThumbnailBrowser.h"

namespace lumigraf::imagelist {

ThumbnailBrowserAccessible::ThumbnailBrowserAccessible(ThumbnailBrowser* browser)
    : PaintedRowsAccessible(browser) {}

const ThumbnailBrowser& ThumbnailBrowserAccessible::browser() const {
    // The cast holds because the constructor accepts nothing but a ThumbnailBrowser.
    return *static_cast<const ThumbnailBrowser*>(widget());
}

int ThumbnailBrowserAccessible::rowCount() const {
    return browser().model().list().EntryCount();
}

QString ThumbnailBrowserAccessible::rowName(int row) const {
    return QString::fromStdString(browser().model().list().file_list_name(row));
}

bool ThumbnailBrowserAccessible::rowSelected(int row) const {
    return browser().model().list().isSelected(row);
}

QRect ThumbnailBrowserAccessible::rowPlace(int row) const {
    // Taking off the offset gives widget coordinates, negative for rows scrolled off the top;
    // rowAt adds it back.
    return QRect(0, row * kRowHeight - browser().model().scroll(), browser().width(), kRowHeight);
}

int ThumbnailBrowserAccessible::rowAt(int y) const {
    return BrowserModel::rowAt(y + browser().model().scroll());
}

void installThumbnailBrowserAccessible() {
    QAccessible::installFactory(paintedRowsFactory<ThumbnailBrowser, ThumbnailBrowserAccessible>);
}

} // namespace lumigraf::imagelist
