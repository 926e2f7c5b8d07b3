/*
 * Plays the source side of an XDND drop from a connection of its own, so the game sees a drop from
 * another client. drop() makes the source the owner of the XdndSelection, sends enter and
 * position, and waits for the target's status. It then sends drop and answers each request for the
 * selection with the list until the target says it is finished. Every wait gives up after ten
 * seconds without an event. In that case the Outcome tells how far the exchange got.
 */
#pragma once

// Include after the test's other headers: Xlib's macros clash with them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <utility>

namespace quemira::desktop {

// Drops a text/uri-list on a window as a file manager does, by the XDND
// protocol (version 5): enter, position, drop, then the data handed over as
// the XdndSelection when the target asks for it.
class XdndSource {
 public:
  // When no display can be opened, no window or atom is made and drop() returns an empty outcome.
  XdndSource() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    // An unmapped 1x1 window that only names the source in messages and owns the selection.
    source_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    for (auto& [atom, name] : {std::pair{&enter_, "XdndEnter"},
                               {&position_, "XdndPosition"},
                               {&status_, "XdndStatus"},
                               {&drop_, "XdndDrop"},
                               {&finished_, "XdndFinished"},
                               {&selection_, "XdndSelection"},
                               {&copy_, "XdndActionCopy"},
                               {&uri_list_, "text/uri-list"}})
      *atom = XInternAtom(display_, name, False);
  }
  ~XdndSource() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  struct Outcome {
    bool accepted = false;  // the target said it takes the drop
    bool asked = false;     // it asked for the data
    bool finished = false;  // it said it is done
  };

  // Drops the list at the middle of the window given by its id.
  Outcome drop(const std::string& window_id, const std::string& uri_list) {
    Outcome outcome;
    if (display_ == nullptr) return outcome;
    // The id is read as a decimal number.
    const Window target = std::stoul(window_id);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, target, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    // The middle of the window is turned into root coordinates, which XdndPosition carries.
    XTranslateCoordinates(display_, target, DefaultRootWindow(display_), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    // The selection is owned before anything is sent, so the target's request for the data comes
    // here.
    XSetSelectionOwner(display_, selection_, source_, CurrentTime);

    // In the second long, the version sits in the top byte (5 << 24). Bit 0 stays clear, so the
    // types are the ones in the last three longs, here text/uri-list alone.
    send(target, enter_,
         {static_cast<long>(source_), 5L << 24, static_cast<long>(uri_list_), 0, 0});
    // The position packs x into the high 16 bits and y into the low ones, e.g. (300, 200) gives
    // 300 << 16 | 200; the action asked is copy.
    send(target, position_,
         {static_cast<long>(source_), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
          static_cast<long>(copy_)});
    XEvent event;
    // Without a status, nothing is dropped and every field stays false.
    if (!next_client_message(status_, event)) return outcome;
    // Bit 0 of the status's second long is the target's acceptance; the drop is sent whether or
    // not it was given.
    outcome.accepted = (event.xclient.data.l[1] & 1) != 0;
    send(target, drop_, {static_cast<long>(source_), 0, CurrentTime, 0, 0});
    // Each wait restarts the ten seconds, so the loop ends only once finished arrives or the
    // target goes silent that long.
    while (!outcome.finished && next_event(event)) {
      if (event.type == SelectionRequest) {
        outcome.asked = true;
        hand_over(event.xselectionrequest, uri_list);
      } else if (event.type == ClientMessage && event.xclient.message_type == finished_) {
        outcome.finished = true;
      }
    }
    return outcome;
  }

 private:
  // Sends a 32-bit client message straight to the target's owner: with no event mask, no other
  // client gets it.
  void send(Window target, Atom message, std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display_;
    event.xclient.window = target;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    int i = 0;
    for (long value : data) event.xclient.data.l[i++] = value;
    XSendEvent(display_, target, False, NoEventMask, &event);
    XFlush(display_);
  }

  void hand_over(const XSelectionRequestEvent& request, const std::string& uri_list) {
    // The list is written as 8-bit text onto the property the requestor named, whatever target it
    // asked for. The SelectionNotify below then tells it the data is there.
    XChangeProperty(display_, request.requestor, request.property, uri_list_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uri_list.data()),
                    static_cast<int>(uri_list.size()));
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = request.property;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  // The next event within ten seconds.
  bool next_event(XEvent& event) {
    // The deadline is taken when the call starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (XPending(display_) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      // Sleeps on the connection for up to 100 ms at a time instead of spinning, and wakes when
      // data arrives.
      poll(&connection, 1, 100);
    }
    XNextEvent(display_, &event);
    return true;
  }

  // Other events met on the way are dropped.
  bool next_client_message(Atom message, XEvent& event) {
    while (next_event(event))
      if (event.type == ClientMessage && event.xclient.message_type == message) return true;
    return false;
  }

  Display* display_;
  Window source_ = 0;
  Atom enter_, position_, status_, drop_, finished_, selection_, copy_, uri_list_;
};

}  // namespace quemira::desktop
