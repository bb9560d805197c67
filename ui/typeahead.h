// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyEvent>
#include <QObject>

#include <deque>
#include <memory>

class QWidget;

namespace totalres {

// Keys that come while no box is ready for them. From the moment one box is
// answered until the next is open, Qt would hand them to a box that has been
// answered or to a window that the next box blocks, and they would be lost;
// held here, they go in order to whatever comes next: the next question, a
// message box, or the main window once the entry is over.
class TypeAhead : public QObject {
    Q_OBJECT

public:
    // From now on keys are held.
    void hold();
    // Hands the held keys to `window` one by one and stops holding, until one
    // of them answers a box and so calls hold() again.
    void release(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    bool holding_ = false;
};

} // namespace totalres
