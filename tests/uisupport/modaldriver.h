// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace totalres {

// Plays the user at the boxes: each box that opens and becomes active gets
// the next step, in order, and so does each new question in an input box
// that stays open. A box beyond the steps, or any box still open after the
// time limit, is rejected and recorded, so a test fails instead of hanging.
class ModalDriver : public QObject {
    Q_OBJECT

public:
    // Answers the box and gives back what was wrong with it, if anything.
    using Step = std::function<QString(QWidget* box)>;

    explicit ModalDriver(std::vector<Step> steps, int timeLimitMs = 10000);

    // What went wrong: steps never taken and boxes not as expected. Empty
    // when every step was taken without a problem.
    QString failures() const;

private:
    void poll();

    std::vector<Step> steps_;
    int taken_ = 0;
    QPointer<QWidget> current_;
    QList<QPointer<QObject>> watched_;
    QList<QPointer<QWidget>> answered_;
    // An input box shown again, after a message, takes an answer only once
    // it asks its question again.
    bool questionWaits_ = false;
    QStringList problems_;
    QTimer poller_;
    QTimer deadline_;
};

// A step that types `text` into an input box and presses OK.
ModalDriver::Step typeAndAccept(const QString& text);

// The field of an input box, and its OK button.
QLineEdit* fieldOf(QWidget* box);
QPushButton* okButtonOf(QWidget* box);

} // namespace totalres
