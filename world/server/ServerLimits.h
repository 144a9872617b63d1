#pragma once
// The limits the world's HTTP front holds every connection to. One set for the whole server;
// tests shorten the times.
#include <cstddef>

namespace world {

struct ServerLimits {
    // Workers for requests; long-polls have their own on top (longPollWorkers), so waiting polls
    // never take the workers short requests need.
    int workers = 24;
    int longPollWorkers = 40;
    // A request's head (request line and headers): beyond either, 431.
    size_t maxHeadBytes = 32 * 1024;
    size_t maxHeaderLines = 100;
    // Declared bodies beyond these are refused with 413 before any of it is read. Paths allowed
    // large bodies (uploads) take the second.
    size_t maxBodyBytes = 2 * 1024 * 1024;
    size_t maxLargeBodyBytes = 64ull * 1024 * 1024;
    // Bodies up to this size are read before a worker takes the request.
    size_t preReadBodyBytes = 2 * 1024 * 1024;
    // From a request's first byte until its head and body have arrived; past it, 408.
    int requestMs = 10000;
    // A kept-alive connection with no new request for this long is closed.
    int idleMs = 5000;
    // Writing one answer.
    int writeMs = 10000;
    // Requests one connection may carry before it is closed.
    int requestsPerConnection = 100;
    // Open connections; a new one beyond this closes the longest-idle one (or is refused).
    size_t maxConnections = 2000;
    // Bytes buffered across all connections waiting for their request to arrive.
    size_t maxBufferedBytes = 256ull * 1024 * 1024;
    // Ranges honoured in one request to a file; more, or overlapping ones, get the whole file.
    size_t maxRanges = 4;
};

}  // namespace world
