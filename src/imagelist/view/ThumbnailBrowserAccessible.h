#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace lumigraf::imagelist {

class ThumbnailBrowser;

// What screen readers see of the thumbnail list: a list whose items are its rows,
// each named by its picture's file name and marked selected as the list shows it.
// The rows are painted, not widgets, so each row's interface is made here on demand
// and kept until the list's interface goes.
class ThumbnailBrowserAccessible : public QAccessibleWidget {
public:
    explicit ThumbnailBrowserAccessible(ThumbnailBrowser* browser);
    ~ThumbnailBrowserAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    const ThumbnailBrowser& browser() const;

private:
    mutable QHash<int, QAccessible::Id> m_rows;
};

// Registers the factory that gives every ThumbnailBrowser the interface above.
void installThumbnailBrowserAccessible();

} // namespace lumigraf::imagelist
