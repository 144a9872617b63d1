#pragma once
// The real HTTP client: libcurl's multi interface driven by one network thread. Send() queues the
// request and wakes the thread; each answer completes its task on the UI thread. TLS peers and
// host names are always verified; only http and https are spoken, redirects included.
//
// Destroying the client aborts every request still in flight or queued: their tasks complete as
// cancelled (HttpFailure::Aborted) before the network thread is joined.
#include <memory>

#include "engine/net/HttpClient.h"

namespace engine::net {

class CurlHttpClient : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    Task<HttpResult> Send(HttpRequest request) override;

    // Requests queued or in flight (read from any thread).
    int InFlight() const;

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace engine::net
