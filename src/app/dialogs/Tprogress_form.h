#pragma once

#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/TKvoImage.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace lumigraf {

// The progress window long commands show: always on top, not modal, with a Cancel
// button the running command sees through cancelRequested().
class Tprogress_form : public QWidget {
    Q_OBJECT
public:
    explicit Tprogress_form(QWidget* parent = nullptr);

    QLabel& label() { return m_label; }
    QProgressBar& gauge() { return m_gauge; }
    TKvoImage& cancelButton() { return m_cancel; }
    // Cancel was pressed since the running command started (see ProgressRun).
    bool cancelRequested() const { return m_cancelRequested; }
    void clearCancel() { m_cancelRequested = false; }

private:
    bool m_cancelRequested = false;
    BackgroundPicture m_background{this};
    QLabel m_label{this};       // Label4
    QProgressBar m_gauge{this}; // Gauge1
    TKvoImage m_cancel{this};   // cancel_button
};

// One long command's use of the progress window, from showing it to closing it.
//   ProgressRun run(caller, "Images loading,please wait...", files.size());
//   for (const auto& file : files) { if (!run.next()) break; load(file); }
class ProgressRun {
public:
    ProgressRun(Tprogress_form& form, const QWidget& caller, const QString& text, int count);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // Before each item: false once Cancel was pressed, else advances the bar by one
    // and lets the window system catch up.
    bool next();

private:
    Tprogress_form& m_form;
};

} // namespace lumigraf
