#pragma once

// Lets the application run for a while without entering its own event loop: the tools drive
// the real panels and timers from inside one synchronous call.
namespace EventPump {

// Delivers queued events, repaints and due timers in short slices until `seconds` have passed
// in real time. Returns within about one slice (20 ms) of the deadline.
void pump(double seconds);

} // namespace EventPump
