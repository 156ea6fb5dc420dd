#pragma once

// USB serial adapters with FTDI chips hold received bytes for their latency timer (16 ms by
// default) unless the driver is asked for low latency (1 ms); otherwise every exchange waits for
// the timer. Asks the driver of the open serial port fd for low latency, keeping the port's other
// settings; false where the driver refuses or has no such setting (pseudo-terminals, other
// chips), which leaves the port as it was.
bool RequestLowLatency(int fd);
