#include "ThumbnailBrowserAccessible.h"

#include "ThumbnailBrowser.h"

namespace lumigraf::imagelist {

namespace {

// One painted row. It reads the list afresh on every question, so it stays right as
// pictures are added, removed and selected; a row past the end reports itself gone.
class ThumbnailRowAccessible : public QAccessibleInterface {
public:
    ThumbnailRowAccessible(ThumbnailBrowserAccessible* list, int row) : m_list(list), m_row(row) {}

    int row() const { return m_row; }

    bool isValid() const override {
        return m_list->isValid() && m_row < m_list->browser().model().list().EntryCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list->window(); }
    QAccessibleInterface* parent() const override { return m_list; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        return QString::fromStdString(m_list->browser().model().list().file_list_name(m_row));
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.multiSelectable = true;
        s.selected = m_list->browser().model().list().isSelected(m_row);
        const QRect shown = m_list->browser().rect();
        s.invisible = !localRect().intersects(shown);
        s.offscreen = s.invisible;
        return s;
    }

    QRect rect() const override {
        const ThumbnailBrowser& browser = m_list->browser();
        const QRect local = localRect();
        return QRect(browser.mapToGlobal(local.topLeft()), local.size());
    }

private:
    // The row's place in the list window; rows scrolled away lie outside it.
    QRect localRect() const {
        const ThumbnailBrowser& browser = m_list->browser();
        return QRect(0, m_row * kRowHeight - browser.model().scroll(), browser.width(), kRowHeight);
    }

    ThumbnailBrowserAccessible* m_list;
    int m_row;
};

QAccessibleInterface* thumbnailBrowserFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ThumbnailBrowser::staticMetaObject.className())) {
        return new ThumbnailBrowserAccessible(static_cast<ThumbnailBrowser*>(object));
    }
    return nullptr;
}

} // namespace

ThumbnailBrowserAccessible::ThumbnailBrowserAccessible(ThumbnailBrowser* browser)
    : QAccessibleWidget(browser, QAccessible::List) {}

ThumbnailBrowserAccessible::~ThumbnailBrowserAccessible() {
    for (const QAccessible::Id id : std::as_const(m_rows)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

const ThumbnailBrowser& ThumbnailBrowserAccessible::browser() const {
    return *static_cast<const ThumbnailBrowser*>(widget());
}

int ThumbnailBrowserAccessible::childCount() const {
    return browser().model().list().EntryCount();
}

QAccessibleInterface* ThumbnailBrowserAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Qt hands out ids that screen readers hold on to, so one row keeps one interface.
    if (const auto found = m_rows.constFind(index); found != m_rows.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    auto* row = new ThumbnailRowAccessible(const_cast<ThumbnailBrowserAccessible*>(this), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ThumbnailBrowserAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->parent() != this || child->role() != QAccessible::ListItem) {
        return -1;
    }
    return static_cast<const ThumbnailRowAccessible*>(child)->row();
}

QAccessibleInterface* ThumbnailBrowserAccessible::childAt(int x, int y) const {
    const QPoint local = browser().mapFromGlobal(QPoint(x, y));
    if (!browser().rect().contains(local)) {
        return nullptr;
    }
    return child(BrowserModel::rowAt(local.y() + browser().model().scroll()));
}

void installThumbnailBrowserAccessible() {
    QAccessible::installFactory(thumbnailBrowserFactory);
}

} // namespace lumigraf::imagelist
