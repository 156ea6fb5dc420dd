/*
 * Reads the driver's settings, adds one flag and writes them back; a failed read writes nothing.
 */
#include "link/SerialLowLatency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

bool RequestLowLatency(int fd) {
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return false;
    serial.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
}
