// SPDX-License-Identifier: MIT
// Holds X selections (clipboard, primary) with the text of a file, and
// answers those who ask for it as told:
//   serve             hands the text over: at once, or in INCR parts of
//                     --parts BYTES where given and the text is longer
//   never-sends-text  lists its targets, then never answers a request for
//                     the text
//   never-ends        lists its targets, starts an INCR transfer of the text
//                     and sends its first part, and never another
//   silent            never answers at all
// It offers the text as UTF8_STRING, or as what --offer names (STRING: the
// file's bytes taken as Latin-1). It prints "holding" once the server has
// made it the owner of them all, and "asked TARGET" at each request; it
// runs until it is killed.
// Usage: selectionholder [--parts BYTES] [--offer TARGET] MODE FILE SELECTION...
#include "tests/x11tools/xclient.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const auto atom = totalres::x11::intern;

enum class Mode { Serve, NeverSendsText, NeverEnds, Silent };

// An INCR transfer under way: the next part goes once the requestor has
// deleted the property, which it does as it reads the last one.
struct Incr {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    std::size_t sent;
    bool stalled;
};

std::string atomName(xcb_connection_t* x, xcb_atom_t atom)
{
    auto* reply = xcb_get_atom_name_reply(x, xcb_get_atom_name(x, atom), nullptr);
    std::string name = "?";
    if (reply)
        name.assign(xcb_get_atom_name_name(reply),
                    static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

void notify(xcb_connection_t* x, const xcb_selection_request_event_t* request, xcb_atom_t property)
{
    xcb_selection_notify_event_t answer{};
    answer.response_type = XCB_SELECTION_NOTIFY;
    answer.time = request->time;
    answer.requestor = request->requestor;
    answer.selection = request->selection;
    answer.target = request->target;
    answer.property = property;
    xcb_send_event(x, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&answer));
}

void answerTargets(xcb_connection_t* x, const xcb_selection_request_event_t* request,
                   xcb_atom_t property, const std::vector<xcb_atom_t>& list)
{
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(list.size()), list.data());
    notify(x, request, property);
}

void answerText(xcb_connection_t* x, const xcb_selection_request_event_t* request,
                xcb_atom_t property, xcb_atom_t type, const std::string& text)
{
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
    notify(x, request, property);
}

// The requestor's deletions of the property ask for the parts.
Incr startIncr(xcb_connection_t* x, const xcb_selection_request_event_t* request,
               xcb_atom_t property, xcb_atom_t type, xcb_atom_t incr, std::size_t size)
{
    const std::uint32_t deletions = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x, request->requestor, XCB_CW_EVENT_MASK, &deletions);
    const auto bytes = static_cast<std::uint32_t>(size);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, incr, 32, 1,
                        &bytes);
    notify(x, request, property);
    return {request->requestor, property, type, 0, false};
}

} // namespace

int main(int argc, char* argv[])
{
    std::size_t parts = 0;
    std::string offer = "UTF8_STRING";
    int arg = 1;
    for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
        if (std::strcmp(argv[arg], "--parts") == 0)
            parts = std::strtoul(argv[arg + 1], nullptr, 10);
        else if (std::strcmp(argv[arg], "--offer") == 0)
            offer = argv[arg + 1];
    }
    if (argc - arg < 3) {
        std::fprintf(stderr, "usage: %s [--parts BYTES] [--offer TARGET] MODE FILE SELECTION...\n",
                     argv[0]);
        return 2;
    }
    const std::string modeName = argv[arg];
    Mode mode = Mode::Serve;
    if (modeName == "never-sends-text")
        mode = Mode::NeverSendsText;
    else if (modeName == "never-ends")
        mode = Mode::NeverEnds;
    else if (modeName == "silent")
        mode = Mode::Silent;
    else if (modeName != "serve")
        return 2;
    std::ifstream file(argv[arg + 1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A part of a transfer that never ends: far less than the text.
    if (mode == Mode::NeverEnds && parts == 0)
        parts = 16;

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server in DISPLAY\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_window_t window = xcb_generate_id(x);
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t targets = atom(x, "TARGETS");
    const xcb_atom_t incr = atom(x, "INCR");
    const xcb_atom_t offered = atom(x, offer.c_str());
    std::vector<xcb_atom_t> selections;
    for (int i = arg + 2; i < argc; ++i) {
        std::string name = argv[i];
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        selections.push_back(atom(x, name.c_str()));
        xcb_set_selection_owner(x, window, selections.back(), XCB_CURRENT_TIME);
    }
    for (const xcb_atom_t selection : selections) {
        auto* owner =
            xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr);
        const bool ours = owner && owner->owner == window;
        std::free(owner);
        if (!ours) {
            std::fprintf(stderr, "the server did not make us the owner\n");
            return 1;
        }
    }
    std::puts("holding");
    std::fflush(stdout);

    std::vector<Incr> transfers;
    const auto sendPart = [&](Incr& transfer) {
        const std::size_t size = std::min(parts, text.size() - transfer.sent);
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                            transfer.type, 8, static_cast<std::uint32_t>(size),
                            text.data() + transfer.sent);
        transfer.sent += size;
    };
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const auto type = event->response_type & 0x7fU;
        if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            std::printf("asked %s\n", atomName(x, request->target).c_str());
            std::fflush(stdout);
            // Clients of old leave the property to the owner.
            const xcb_atom_t property =
                request->property == XCB_ATOM_NONE ? request->target : request->property;
            const bool listing = request->target == targets;
            const bool answers = mode != Mode::Silent && (listing || mode != Mode::NeverSendsText);
            if (!answers)
                std::printf("left unanswered\n");
            else if (listing)
                answerTargets(x, request, property, {targets, offered});
            else if (request->target != offered)
                notify(x, request, XCB_ATOM_NONE);
            else if (parts > 0 && text.size() > parts)
                transfers.push_back(startIncr(x, request, property, offered, incr, text.size()));
            else
                answerText(x, request, property, offered, text);
            std::fflush(stdout);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            for (auto transfer = transfers.begin(); transfer != transfers.end(); ++transfer) {
                if (transfer->requestor != change->window || transfer->property != change->atom ||
                    change->state != XCB_PROPERTY_DELETE || transfer->stalled)
                    continue;
                if (mode == Mode::NeverEnds && transfer->sent > 0) {
                    transfer->stalled = true;
                } else if (transfer->sent == text.size() && transfer->sent > 0) {
                    // The empty part that ends the transfer.
                    xcb_change_property(x, XCB_PROP_MODE_REPLACE, transfer->requestor,
                                        transfer->property, transfer->type, 8, 0, nullptr);
                    transfers.erase(transfer);
                } else {
                    sendPart(*transfer);
                }
                break;
            }
        }
        std::free(event);
        xcb_flush(x);
    }
    return 0;
}
