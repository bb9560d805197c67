// SPDX-License-Identifier: MIT
#include "platform/x11clipboardreader.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>
// The wait for a reply within a limit: xcb_poll_for_reply.
#include <xcb/xcbext.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace totalres {

namespace {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> owned(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

// A property is read a mebibyte at a time, in units of four bytes.
constexpr std::uint32_t PieceLongs = 1U << 18U;
// No box takes more than a few lines; a holder that hands over more than
// this is given up on as one that never ends, before it takes the memory.
constexpr qsizetype MostBytes = qsizetype{64} << 20U;
// An event's type, less the bit that says another client sent it, as a
// holder sends its answer.
constexpr std::uint8_t EventType = 0x7f;

enum Atom : std::size_t {
    Clipboard,
    Targets,
    Incr,
    Utf8String,
    Text,
    PlainUtf8,
    Plain,
    Property,
    AtomCount
};
constexpr std::array<const char*, AtomCount> AtomNames = {
    "CLIPBOARD",  "TARGETS",       "INCR", "UTF8_STRING", "TEXT", "text/plain;charset=utf-8",
    "text/plain", "TOTALRES_PASTE"};

// The display Qt connected to, by the name Qt connected with: -display's,
// else DISPLAY's as it was when the program started.
std::string displayName(Display* display);

struct Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, AtomCount> atoms{};

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection()
    {
        if (x)
            xcb_disconnect(x);
    }
};

// What a conversion of the selection to one target brought.
struct Transfer {
    enum class Outcome { Done, Refused, Late };
    Outcome outcome = Outcome::Late;
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray data;
};

// Waits until the server sends something or the deadline passes.
bool waitForData(xcb_connection_t* x, Deadline deadline)
{
    if (xcb_connection_has_error(x))
        return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
        return false;
    pollfd socket{xcb_get_file_descriptor(x), POLLIN, 0};
    poll(&socket, 1, static_cast<int>(left.count()));
    return true;
}

// A server's reply, or none where the deadline passes first or the
// connection is lost.
template <typename Reply>
Owned<Reply> awaitReply(xcb_connection_t* x, unsigned int sequence, Deadline deadline)
{
    xcb_flush(x);
    while (true) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(x, sequence, &reply, &error) != 0) {
            std::free(error);
            return owned(static_cast<Reply*>(reply));
        }
        if (!waitForData(x, deadline)) {
            xcb_discard_reply(x, sequence);
            return owned<Reply>(nullptr);
        }
    }
}

// Whether an event that `matches` came before the deadline; the others
// that come meanwhile are dropped.
template <typename Matches> bool awaitEvent(xcb_connection_t* x, Deadline deadline, Matches matches)
{
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool found = matches(event);
            std::free(event);
            if (found)
                return true;
        }
        if (!waitForData(x, deadline))
            return false;
    }
}

class X11ClipboardReader : public ClipboardReader {
public:
    X11ClipboardReader(Display* display, const xcb_setup_t* qtSetup)
        : display_(display), qtIdBase_(qtSetup->resource_id_base),
          qtIdMask_(qtSetup->resource_id_mask)
    {
    }

    ClipboardReading read(QClipboard::Mode mode, std::chrono::milliseconds limit) override;

private:
    // Opens the connection; what the paste finds where that fails.
    std::optional<ClipboardReading::Found> connect(Deadline deadline);
    bool heldHere(xcb_window_t owner) const { return (owner & ~qtIdMask_) == qtIdBase_; }
    Transfer convert(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target,
                     Deadline deadline);
    bool readProperty(xcb_window_t requestor, Deadline deadline, Transfer& read);
    xcb_atom_t atom(Atom name) const { return connection_->atoms[name]; }

    Display* display_;
    std::uint32_t qtIdBase_;
    std::uint32_t qtIdMask_;
    std::unique_ptr<Connection> connection_;
};

// The text target Qt would take from those the holder offers, in Qt's order.
xcb_atom_t textTarget(const QByteArray& targets, const std::array<xcb_atom_t, AtomCount>& atoms)
{
    std::vector<xcb_atom_t> offered(static_cast<std::size_t>(targets.size()) / sizeof(xcb_atom_t));
    std::memcpy(offered.data(), targets.constData(), offered.size() * sizeof(xcb_atom_t));
    for (const xcb_atom_t wanted : {atoms[Utf8String], xcb_atom_t{XCB_ATOM_STRING}, atoms[Text],
                                    atoms[PlainUtf8], atoms[Plain]})
        if (std::find(offered.begin(), offered.end(), wanted) != offered.end())
            return wanted;
    return XCB_ATOM_NONE;
}

// The text as Qt reads it for that target: STRING and TEXT as Latin-1, as
// the X conventions have STRING, the others as UTF-8; a closing NUL is no
// part of it.
QString decoded(QByteArray data, xcb_atom_t target, const std::array<xcb_atom_t, AtomCount>& atoms)
{
    if (target == atoms[PlainUtf8])
        return QString::fromUtf8(data);
    if (data.endsWith('\0'))
        data.chop(1);
    if (target == XCB_ATOM_STRING || target == atoms[Text])
        return QString::fromLatin1(data);
    return QString::fromUtf8(data);
}

ClipboardReading X11ClipboardReader::read(QClipboard::Mode mode, std::chrono::milliseconds limit)
{
    using Found = ClipboardReading::Found;
    const Deadline deadline = Clock::now() + limit;
    if (!connection_) {
        if (const std::optional<Found> failed = connect(deadline))
            return {*failed, {}};
    }
    xcb_connection_t* x = connection_->x;
    // What a transfer given up on left behind is no part of this one.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
        std::free(stale);

    const xcb_atom_t selection =
        mode == QClipboard::Clipboard ? atom(Clipboard) : xcb_atom_t{XCB_ATOM_PRIMARY};
    const auto owner = awaitReply<xcb_get_selection_owner_reply_t>(
        x, xcb_get_selection_owner(x, selection).sequence, deadline);
    if (!owner) {
        // A connection the display has closed is opened anew for the next.
        if (xcb_connection_has_error(x))
            connection_.reset();
        return {Found::NoAnswer, {}};
    }
    if (owner->owner == XCB_WINDOW_NONE)
        return {Found::NoText, {}};
    if (heldHere(owner->owner))
        return {Found::HeldHere, {}};

    // A window of a paste's own takes the answers: those for an earlier
    // paste, which came too late, cannot be taken for this one's.
    const xcb_window_t requestor = xcb_generate_id(x);
    const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, requestor, connection_->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &propertyChanges);
    ClipboardReading reading{Found::NoAnswer, {}};
    const Transfer targets = convert(requestor, selection, atom(Targets), deadline);
    if (targets.outcome == Transfer::Outcome::Refused) {
        reading.found = Found::NoText;
    } else if (targets.outcome == Transfer::Outcome::Done) {
        const xcb_atom_t target = textTarget(targets.data, connection_->atoms);
        if (target == XCB_ATOM_NONE) {
            reading.found = Found::NoText;
        } else {
            const Transfer text = convert(requestor, selection, target, deadline);
            if (text.outcome == Transfer::Outcome::Refused) {
                reading.found = Found::NoText;
            } else if (text.outcome == Transfer::Outcome::Done) {
                reading.found = Found::Text;
                reading.text = decoded(text.data, target, connection_->atoms);
            }
        }
    }
    xcb_destroy_window(x, requestor);
    xcb_flush(x);
    // A connection the display has closed is opened anew for the next.
    if (xcb_connection_has_error(x))
        connection_.reset();
    return reading;
}

std::optional<ClipboardReading::Found> X11ClipboardReader::connect(Deadline deadline)
{
    using Found = ClipboardReading::Found;
    int screenNumber = 0;
    auto connection = std::make_unique<Connection>();
    // Qt's display, the one its windows are on, whatever DISPLAY says.
    connection->x = xcb_connect(displayName(display_).c_str(), &screenNumber);
    xcb_connection_t* x = connection->x;
    if (xcb_connection_has_error(x))
        return Found::CannotAsk;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    connection->root = screens.data->root;

    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < AtomCount; ++i)
        cookies[i] = xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(AtomNames[i])),
                                     AtomNames[i]);
    for (std::size_t i = 0; i < AtomCount; ++i) {
        const auto reply = awaitReply<xcb_intern_atom_reply_t>(x, cookies[i].sequence, deadline);
        if (!reply)
            return Found::NoAnswer;
        connection->atoms[i] = reply->atom;
    }
    connection_ = std::move(connection);
    return std::nullopt;
}

// Asks the holder to convert the selection to `target`, and reads what it
// hands over: at once, or in parts (INCR) where the text is long, each part
// sent once the one before it has been read, an empty one last.
Transfer X11ClipboardReader::convert(xcb_window_t requestor, xcb_atom_t selection,
                                     xcb_atom_t target, Deadline deadline)
{
    xcb_connection_t* x = connection_->x;
    xcb_convert_selection(x, requestor, selection, target, atom(Property), XCB_CURRENT_TIME);
    xcb_flush(x);
    xcb_atom_t answered = XCB_ATOM_NONE;
    const bool answer = awaitEvent(x, deadline, [&](const xcb_generic_event_t* event) {
        if ((event->response_type & EventType) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != requestor || notify->selection != selection)
            return false;
        answered = notify->property;
        return true;
    });
    if (!answer)
        return {};
    if (answered == XCB_ATOM_NONE)
        return {Transfer::Outcome::Refused, XCB_ATOM_NONE, {}};
    Transfer read{Transfer::Outcome::Done, XCB_ATOM_NONE, {}};
    if (!readProperty(requestor, deadline, read))
        return {};
    if (read.type != atom(Incr))
        return read;

    // The INCR property holds at least the size of the whole; reading it
    // deleted it, which asks for the first part.
    std::uint32_t size = 0;
    if (read.data.size() >= qsizetype{sizeof(size)})
        std::memcpy(&size, read.data.constData(), sizeof(size));
    read.data.clear();
    read.data.reserve(std::min(qsizetype{size}, MostBytes));
    while (true) {
        const bool part = awaitEvent(x, deadline, [&](const xcb_generic_event_t* event) {
            if ((event->response_type & EventType) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            return change->window == requestor && change->atom == atom(Property) &&
                   change->state == XCB_PROPERTY_NEW_VALUE;
        });
        const qsizetype before = read.data.size();
        if (!part || !readProperty(requestor, deadline, read))
            return {};
        if (read.data.size() == before)
            return read;
    }
}

// The transfer property, added to `read` a piece at a time and deleted with
// its last piece, as the holder of an INCR transfer waits for; false where
// the deadline passes first, or the holder hands over more than any paste
// may take.
bool X11ClipboardReader::readProperty(xcb_window_t requestor, Deadline deadline, Transfer& read)
{
    xcb_connection_t* x = connection_->x;
    std::uint32_t offset = 0;
    while (true) {
        const auto piece = awaitReply<xcb_get_property_reply_t>(
            x,
            xcb_get_property(x, 1, requestor, atom(Property), XCB_GET_PROPERTY_TYPE_ANY, offset,
                             PieceLongs)
                .sequence,
            deadline);
        if (!piece)
            return false;
        const int length = xcb_get_property_value_length(piece.get());
        read.type = piece->type;
        read.data.append(static_cast<const char*>(xcb_get_property_value(piece.get())), length);
        if (read.data.size() > MostBytes)
            return false;
        if (piece->bytes_after == 0 || length <= 0)
            return true;
        offset += static_cast<std::uint32_t>(length) / 4U;
    }
}

} // namespace

std::unique_ptr<ClipboardReader> x11ClipboardReader()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display() || !x11->connection())
        return nullptr;
    return std::make_unique<X11ClipboardReader>(x11->display(), xcb_get_setup(x11->connection()));
}

} // namespace totalres

// Last: Xlib's header defines macros (None, Bool, Status...) that would
// clash with the names above.
#include <X11/Xlib.h>

namespace totalres {
namespace {

std::string displayName(Display* display)
{
    return XDisplayString(display);
}

} // namespace
} // namespace totalres
