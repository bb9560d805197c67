// SPDX-License-Identifier: MIT
#include "ui/clipboardguard.h"

#include "ui/waylandclipboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace totalres {

namespace {

// Bounds the wait in eventFilter, which runs on the thread that draws the windows, so they stand
// still for that long.
constexpr int AnswerLimitMs = 1000;

// An xcb connection must be disconnected even when connecting failed, so the pointer's deleter
// covers every early return.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// xcb allocates replies with malloc, so they are released with free and not delete.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    // A failed request gives no reply and ends as the none atom.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The text box a paste key or a middle click is meant for, if any.
QWidget* textBoxOf(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return nullptr;
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget))
        return widget;
    // A text edit takes its mouse on its viewport.
    if (auto* area = qobject_cast<QTextEdit*>(widget->parentWidget());
        area && area->viewport() == widget)
        return area;
    return nullptr;
}

// Shift+Insert is tested apart from the platform's paste keys, and with Shift as the only
// modifier.
bool isPasteKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Paste) ||
           (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier);
}

} // namespace

ClipboardGuard::ClipboardGuard()
{
    // A filter on the application object sees the events of every object in its thread, so no text
    // box has to be registered. The application must exist before the guard does.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ClipboardGuard::~ClipboardGuard()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

// True lets Qt go on with the paste; false means the holder stayed silent for limitMs. Every case
// in which there is nobody to ask, or no way to ask, counts as true.
bool ClipboardGuard::holderAnswers(QClipboard::Mode mode, int limitMs)
{
    if (QGuiApplication::platformName().startsWith("wayland"))
        return waylandHolderAnswers(mode, limitMs);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // What the program holds itself, Qt hands over without asking.
    if (QGuiApplication::platformName() != "xcb" ||
        (mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection()))
        return true;
    int screenNumber = 0;
    // On a connection of its own the wait can end at a time limit, and Qt's event queue is left
    // alone.
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    // Where the display cannot be asked apart, Qt asks as ever.
    if (xcb_connection_has_error(connection.get()))
        return true;
    xcb_connection_t* x = connection.get();
    const xcb_atom_t selection =
        mode == QClipboard::Clipboard ? atom(x, "CLIPBOARD") : xcb_atom_t{XCB_ATOM_PRIMARY};
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr),
        &std::free);
    // With no owner there is nobody to wait for.
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return true;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    // The answer to a selection request is addressed to a window, so one is made; it is never
    // mapped and goes with the connection.
    const xcb_window_t asker = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, asker, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Asks for the list of formats, not the text, which keeps the answer small. A refusal also
    // arrives as a SelectionNotify and counts as an answer, since it shows the holder is
    // responding.
    xcb_convert_selection(x, asker, selection, atom(x, "TARGETS"), atom(x, "TOTALRES_TARGETS"),
                          XCB_CURRENT_TIME);
    xcb_flush(x);

    QElapsedTimer waited;
    waited.start();
    pollfd socket{xcb_get_file_descriptor(x), POLLIN, 0};
    while (true) {
        // The queue is emptied before poll, because xcb may already have read the event from the
        // socket, and poll would then not wake for it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            // The top bit marks events sent by another client, as a holder's answer is: 159 & 0x7f
            // gives 31, SelectionNotify.
            const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            std::free(event);
            if (answer)
                return true;
        }
        // Other events do not restart the limit: with 1000 ms allowed and 300 gone, poll gets 700.
        const qint64 left = limitMs - waited.elapsed();
        if (left <= 0 || xcb_connection_has_error(x))
            return false;
        poll(&socket, 1, static_cast<int>(left));
    }
}

bool ClipboardGuard::eventFilter(QObject* watched, QEvent* event)
{
    QClipboard::Mode mode = QClipboard::Clipboard;
    if (event->type() == QEvent::KeyPress) {
        if (!isPasteKey(static_cast<QKeyEvent*>(event)))
            return false;
    } else if (event->type() == QEvent::ContextMenu) {
        // The box's menu asks for the clipboard to offer Paste.
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return false;
        mode = QClipboard::Selection;
    } else {
        return false;
    }
    // The box is checked first, so that only events meant for a text box ever cost a wait.
    if (!textBoxOf(watched) || holderAnswers(mode, AnswerLimitMs))
        return false;
    QApplication::beep();
    // True swallows the event, so Qt never starts its own request to the silent holder.
    return true;
}

} // namespace totalres
