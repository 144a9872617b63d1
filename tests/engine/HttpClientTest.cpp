/*
 * Runs CurlHttpClient and Ping against a real HTTP server on the loopback interface and checks how
 * answers and failures are reported. The server works on its own threads inside the test process
 * and records what it receives, while the client's results reach the UI thread as the test pumps
 * steps through Await, RunUntil or Step. Server state that changes during a test is therefore
 * shared between threads and is guarded by a mutex or atomic. The fixture starts the server before
 * the client and destroys them in the reverse order.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/media/ImageCodec.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Ping.h"
#include "support/EngineTest.h"
#include "support/RealTime.h"

using namespace engine;
using namespace engine::net;
using namespace std::chrono_literals;

namespace {

// A loopback server answering the cases the transport must tell apart.
class LoopbackServer {
  public:
    // Registers the routes first, then binds, then listens on a separate thread, and returns only
    // once the server is running, so a test can send to Url() straight away.
    LoopbackServer() {
        server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"id":"u1","name":"Ana"})", "application/json");
            res.set_header("X-Answer", "yes");
        });
        // Sent as a plain success although the body speaks of a bad gateway: the client must judge
        // by the status and not by the text. The picture tests also use it as a body that cannot
        // be decoded.
        server.Get("/html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>Bad gateway</body></html>", "text/html");
        });
        // The captured digits become both the status and the body text, so /status/404 answers 404
        // with "status 404" inside its JSON.
        server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("{\"error\":\"status " + std::string(req.matches[1]) + "\"}", "application/json");
        });
        // Answers only once released (the server's end releases it): a request to it ends
        // by the client's own time-out, cancellation or shut-down, or not at all.
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait begins, so a test can tell that its request has reached the
            // server and is being held.
            ++heldArrived;
            std::unique_lock lock(holdMutex);
            // The predicate covers spurious wake-ups and also lets a request through at once if it
            // arrives after the release.
            holdReleased.wait(lock, [this] { return released; });
            res.set_content("late", "text/plain");
        });
        server.Get(R"(/delay/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
            res.set_content("{}", "application/json");
        });
        // The whole body is handed over at once, so its length is known up front; /chunked below
        // sends the same kind of body without announcing a length, and a client can find that one
        // too large only while reading.
        server.Get(R"(/big/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
        });
        server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            size_t total = std::stoul(req.matches[1]);
            res.set_chunked_content_provider(
                "application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
                    // The provider is called again with a growing offset until done() is
                    // signalled. For 2000000 bytes it writes 30 chunks of 65536, then one of
                    // 33920, and the next call ends the body.
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    std::string chunk(std::min<size_t>(65536, total - offset), 'y');
                    // A false return, as when the client has dropped the connection, ends the
                    // sending.
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        auto png = media::EncodePng(media::Texture(2, 3, 0xff0000ff));
        // Kept as a string, the form set_content takes, so tests can compare a download with
        // exactly the bytes served.
        picture.assign(png.value->begin(), png.value->end());
        server.Get("/picture", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/png");
        });
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("i") + "|" + req.get_header_value("X-Token"), "text/plain");
        });
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's worker threads while the test reads these fields from
            // its own, so both sides take the mutex.
            std::lock_guard lock(mutex);
            lastMethod = req.method;
            lastBody = req.body;
            lastContentType = req.get_header_value("Content-Type");
            // Cleared on each request, so the fields describe the latest one and nothing is left
            // over from an earlier form.
            lastParams.clear();
            for (const auto& [k, v] : req.params) lastParams.emplace_back(k, v);
            lastFiles.clear();
            for (const auto& [k, f] : req.files)
                lastFiles.push_back({k, f.filename, f.content_type, f.content});
            // A 204 answer has no body, so DELETE sets no content.
            res.status = req.method == "DELETE" ? 204 : 200;
            if (req.method != "DELETE") res.set_content("stored", "text/plain");
        };
        server.Post("/record", record);
        server.Put("/record", record);
        server.Delete("/record", record);
        // Enough workers for every connection of the concurrency test; idle keep-alive connections
        // would otherwise hold them.
        server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        // Binding happens before the thread starts, so the port is known here and is not written
        // while another thread runs.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is ignored until the server runs, so tear-down waits for that.
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            // The flag is set under the mutex the handlers wait with; otherwise a handler that had
            // just tested it, but was not yet waiting, could miss the notification.
            std::lock_guard lock(holdMutex);
            released = true;
        }
        // Held handlers must be let go before the join below: a worker still waiting in /hold
        // would keep the server's thread from finishing.
        holdReleased.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::string picture;  // a 2 x 3 PNG

    struct File {
        std::string field, fileName, contentType, content;
    };
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Read by the test while workers increment it, hence atomic and outside both mutexes.
    std::atomic<int> heldArrived{0};
    // Guards released alone; the record of the last request has its own mutex, so a held request
    // does not get in the way of /record.
    std::mutex holdMutex;
    std::condition_variable holdReleased;
    bool released = false;
    std::mutex mutex;
    std::string lastMethod, lastBody, lastContentType;
    std::vector<std::pair<std::string, std::string>> lastParams;
    std::vector<File> lastFiles;
};

// A port on which nothing listens: bound but never accepting, so connecting is refused.
class ClosedPort {
  public:
    // The port is left zero in the address, so the system picks a free one, and getsockname reads
    // back which. There is no listen call, which is what makes a connection attempt fail.
    ClosedPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    // The socket stays open for the object's lifetime, which keeps the port from being given to
    // another program during the test.
    ~ClosedPort() { close(fd); }
    int fd = -1;
    int port = 0;
};

class HttpClientTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<LoopbackServer>();
        client = std::make_unique<CurlHttpClient>();
    }
    // The client goes first, so its requests are ended while the server still exists; the base
    // class is torn down last because SetUp began with it.
    void TearDown() override {
        client.reset();
        server.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<CurlHttpClient> client;
};

TEST_F(HttpClientTest, ClassifiesAnswersByStatusAndKeepsErrorBodies) {
    struct Case {
        const char* path;
        HttpOutcome outcome;
        long status;
        const char* body;
    };
    // A 304 counts as completed, not as an error. The route sets a JSON body for it too, but HTTP
    // gives that status no body, so the text arrives empty.
    for (auto c : {Case{"/json", HttpOutcome::Completed, 200, R"({"id":"u1","name":"Ana"})"},
                   Case{"/html", HttpOutcome::Completed, 200, "<html><body>Bad gateway</body></html>"},
                   Case{"/status/404", HttpOutcome::HttpError, 404, R"({"error":"status 404"})"},
                   Case{"/status/500", HttpOutcome::HttpError, 500, R"({"error":"status 500"})"},
                   Case{"/status/304", HttpOutcome::Completed, 304, ""}}) {
        SCOPED_TRACE(c.path);
        HttpResult r = Await(client->Get(server->Url(c.path)));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text, c.body);
        // An HTTP error must name its status in the error text, as "404" for 404, while a
        // completed answer leaves the text empty.
        if (c.outcome == HttpOutcome::HttpError)
            EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos);
        else
            EXPECT_EQ(r.error, "");
    }
}

TEST_F(HttpClientTest, ReturnsAnswerHeadersOnlyWhenAsked) {
    HttpRequest req;
    req.url = server->Url("/json");
    req.wantHeaders = true;
    HttpResult with = Await(client->Send(req));
    // The server sent "X-Answer"; looking it up in lower case shows that names match whatever
    // their case.
    EXPECT_EQ(with.Header("x-answer"), "yes");
    EXPECT_EQ(with.Header("Content-Type"), "application/json");
    HttpResult without = Await(client->Get(server->Url("/json")));
    EXPECT_TRUE(without.headers.empty());
}

TEST_F(HttpClientTest, UnreachableAddressesAreNetworkFailuresWithTheTransportsText) {
    ClosedPort closed;
    struct Case {
        std::string url;
        HttpFailure failure;
    };
    // The rows fail at three different stages: connecting, resolving the name (the "invalid"
    // top-level domain is reserved and does not resolve), and accepting the URL's scheme. In each
    // one no answer arrives, so the status stays 0.
    for (const auto& c : {Case{"http://127.0.0.1:" + std::to_string(closed.port) + "/ping",
                               HttpFailure::CouldNotConnect},
                          Case{"http://no-such-host.invalid/ping", HttpFailure::CouldNotResolve},
                          // Only HTTP leaves the phone: a local file is not read.
                          Case{"file:///etc/passwd", HttpFailure::InvalidRequest}}) {
        SCOPED_TRACE(c.url);
        HttpResult r = Await(client->Get(c.url));
        EXPECT_TRUE(r.IsNetworkFailure());
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.text.empty());
    }
}

TEST_F(HttpClientTest, AnUnansweredRequestFailsAtTheTimeOutAndNotBefore) {
    auto start = std::chrono::steady_clock::now();
    HttpResult r = Await(client->Get(server->Url("/hold"), {}, 0.8));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.IsNetworkFailure());
    EXPECT_EQ(r.failure, HttpFailure::TimedOut);
    // The time-out is 0.8 seconds; the bound of 790 ms leaves 10 ms for timer rounding. There is
    // no upper bound, so a slow machine does not fail the test here.
    EXPECT_GE(took, 790ms);
}

TEST_F(HttpClientTest, CancellingAbortsTheRequestInFlight) {
    CancellationSource cancel;
    auto task = client->Get(server->Url("/hold"), {}, 0, ResponseKind::Text, cancel.Token());
    // Waiting until the server holds the request makes sure the cancellation meets a transfer
    // under way, and not one that has yet to be sent.
    ASSERT_TRUE(RunUntil([&] { return server->heldArrived > 0; }));
    cancel.Cancel();
    // The server never answers: only aborting the request ends it.
    ASSERT_TRUE(testing_support::PumpUntil(harness(), [&] { return task.IsDone(); }));
    HttpResult r = task.Result();
    EXPECT_TRUE(r.IsCancelled());
    // A cancelled result counts as a network failure as well, so callers that treat the two
    // differently must test IsCancelled() first.
    EXPECT_TRUE(r.IsNetworkFailure());
    EXPECT_TRUE(r.text.empty());

    // Already cancelled: nothing is sent.
    int before = server->heldArrived;
    HttpResult again = Await(client->Get(server->Url("/hold"), {}, 0, ResponseKind::Text, cancel.Token()));
    EXPECT_TRUE(again.IsCancelled());
    // An unchanged count shows that the second request did not reach the server.
    EXPECT_EQ(server->heldArrived, before);
}

TEST_F(HttpClientTest, ALongPollIsNotCountedAsOutsideWork) {
    CancellationSource cancel;
    HttpRequest longPoll;
    longPoll.url = server->Url("/hold");
    longPoll.cancel = cancel.Token();
    longPoll.countsAsExternalWork = false;
    auto task = client->Send(longPoll);
    // Checked straight after sending, with no step between, while the request is still open: it is
    // the flag that keeps the count at 0, not the request's end.
    EXPECT_EQ(MainThread::ExternalInFlight(), 0);
    cancel.Cancel();
    // Test loops do not wait for it, so this one waits in real time itself.
    for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
        std::this_thread::sleep_for(1ms);
        Step();
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Result().IsCancelled());
}

TEST_F(HttpClientTest, BodiesOverTheLimitFailAndBodiesUnderItComplete) {
    // The limit is 1048576 bytes.
    client->SetMaxBodyBytes(1 << 20);
    struct Case {
        std::string path;
        size_t requestLimit;  // 0: the client's
        bool completes;
    };
    // The limit is inclusive: exactly 1048576 bytes pass under the client's limit and exactly 1000
    // under a request's own, while 1001 fail. The last row raises the limit to 4194304 for one
    // request, so 2000000 bytes pass that the client's limit would refuse.
    for (const auto& c : {Case{"/big/2000000", 0, false}, Case{"/chunked/2000000", 0, false},
                          Case{"/big/1000000", 0, true}, Case{"/chunked/1048576", 0, true},
                          // A request's own limit holds over the client's, either way.
                          Case{"/big/1001", 1000, false}, Case{"/chunked/1001", 1000, false},
                          Case{"/big/1000", 1000, true}, Case{"/big/2000000", 4 << 20, true}}) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.requestLimit));
        HttpRequest request;
        request.url = server->Url(c.path);
        request.responseKind = ResponseKind::Bytes;
        request.maxBodyBytes = c.requestLimit;
        HttpResult r = Await(client->Send(request));
        EXPECT_EQ(r.IsCompleted(), c.completes);
        if (c.completes) {
            // The expected size is read from the end of the path, so "/big/1000" must give 1000
            // bytes.
            EXPECT_EQ(r.bytes.size(), std::stoul(c.path.substr(c.path.rfind('/') + 1)));
        } else {
            EXPECT_EQ(r.failure, HttpFailure::TooLarge);
            // A body that was cut off is dropped, so a caller does not mistake a part for the
            // whole.
            EXPECT_TRUE(r.bytes.empty());
        }
    }
}

TEST_F(HttpClientTest, PictureDownloadsKeepTheBytesAndDecodeThePicture) {
    auto download = [&](const char* path) {
        HttpRequest request;
        request.url = server->Url(path);
        request.responseKind = ResponseKind::Bytes;
        return Await(client->SendDecoded<Picture>(std::move(request), DecodePicture));
    };
    auto pic = download("/picture");
    auto html = download("/html");

    ASSERT_TRUE(pic.result.IsCompleted());
    EXPECT_EQ(std::string(pic.result.bytes.begin(), pic.result.bytes.end()), server->picture);
    // Two checks are needed: the optional must hold a value, and the picture in it must not be
    // null before it is dereferenced.
    ASSERT_TRUE(pic.value && *pic.value);
    EXPECT_EQ((*pic.value)->Width(), 2);
    EXPECT_EQ((*pic.value)->Height(), 3);
    // Transfer and decoding are reported apart: the HTML page completes as a request and keeps its
    // bytes, while the missing value and the error text tell that it was no picture.
    EXPECT_TRUE(html.result.IsCompleted());
    EXPECT_FALSE(html.value);
    EXPECT_FALSE(html.error.empty());
    EXPECT_FALSE(html.result.bytes.empty());
}

// Pictures are decoded only where asked for, whatever the body is read as, and never for an
// answer that did not complete.
TEST_F(HttpClientTest, OnlyACompletedAnswerAskedForAsAPictureIsDecoded) {
    struct Case {
        const char* path;
        ResponseKind kind;
        bool asPicture;
        bool completed;
        bool picture;
        bool error;
    };
    // The second row is a picture nobody asked to decode, so it has neither value nor error. The
    // 404 row did ask, but its answer did not complete, and the decoder's error stays empty there
    // too.
    for (auto c : {Case{"/picture", ResponseKind::Text, true, true, true, false},
                   Case{"/picture", ResponseKind::Bytes, false, true, false, false},
                   Case{"/html", ResponseKind::Text, true, true, false, true},
                   Case{"/status/404", ResponseKind::Bytes, true, false, false, false}}) {
        SCOPED_TRACE(std::string(c.path) + (c.kind == ResponseKind::Text ? " as text" : " as bytes"));
        HttpRequest request;
        request.url = server->Url(c.path);
        request.responseKind = c.kind;
        Decoded<Picture> got;
        if (c.asPicture) {
            got = Await(client->SendDecoded<Picture>(request, DecodePicture));
        } else {
            // Only the result is filled on this path; value and error keep their empty defaults,
            // which is what the checks below expect.
            got.result = Await(client->Send(request));
        }
        EXPECT_EQ(got.result.IsCompleted(), c.completed);
        EXPECT_EQ(got.value.has_value(), c.picture);
        EXPECT_EQ(!got.error.empty(), c.error) << got.error;
        // The decoded value is handed over in got.value alone; none stays behind in the raw
        // result.
        EXPECT_FALSE(got.result.decoded.has_value());
        EXPECT_FALSE(got.result.BodyText().empty()) << "the body is kept as read";
        if (c.picture) {
            EXPECT_EQ((*got.value)->Width(), 2);
        }
    }
}

TEST_F(HttpClientTest, AnswerIsDecodedOnTheNetworkThreadAndArrivesFinished) {
    struct Case {
        const char* path;
        bool value;
    };
    for (auto [path, value] : {Case{"/picture", true}, Case{"/html", false}}) {
        SCOPED_TRACE(path);
        auto ui = std::this_thread::get_id();
        // Shared with the decoder, which runs on another thread, so the id has a home for as long
        // as either side holds it.
        auto decodedOn = std::make_shared<std::thread::id>();
        HttpRequest request;
        request.url = server->Url(path);
        request.responseKind = ResponseKind::Bytes;
        auto task = client->SendDecoded<size_t>(
            std::move(request),
            [decodedOn](const HttpResult& r, std::string& error) -> std::optional<size_t> {
                *decodedOn = std::this_thread::get_id();
                // The first byte of a PNG signature is 0x89, while the HTML page starts with '<'
                // and takes the error path. The emptiness test must come first, as it guards the
                // index.
                if (r.bytes.empty() || r.bytes[0] != 0x89) {
                    error = "not a PNG";
                    return std::nullopt;
                }
                return r.bytes.size();
            });
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 10));
        const auto& done = task.Result();
        EXPECT_NE(*decodedOn, ui);
        EXPECT_EQ(done.value.has_value(), value);
        EXPECT_EQ(done.error.empty(), value);
        if (value) {
            // The decoder returns the body's size, so a match shows that it was given the whole
            // body.
            EXPECT_EQ(*done.value, server->picture.size());
        }
        EXPECT_FALSE(done.result.decoded.has_value());
    }
}

// The task is taken by value so the coroutine keeps its own while suspended. The pointers are used
// after it resumes, so what they point to must outlive it.
Task<void> CollectOnUiThread(Task<HttpResult> task, std::vector<std::string>* texts, int* offThread) {
    HttpResult r = co_await task;
    if (!MainThread::IsUiThread()) ++*offThread;
    // Appends without a lock, which relies on the coroutine resuming on the UI thread; offThread
    // counts the times it did not.
    texts->push_back(r.text);
}

TEST_F(HttpClientTest, FiftyRequestsInFlightAtOnceAllCompleteOnTheUiThread) {
    std::vector<std::string> texts;
    int offThread = 0;
    std::vector<Task<void>> all;
    for (int i = 0; i < 50; ++i) {
        auto t =
            client->Get(server->Url("/echo?i=" + std::to_string(i)), {{"X-Token", "t" + std::to_string(i)}});
        all.push_back(CollectOnUiThread(t, &texts, &offThread));
    }
    // Nothing has been pumped yet, so the requests are still counted.
    EXPECT_GT(client->InFlight(), 0);
    ASSERT_TRUE(RunUntil([&] { return texts.size() == 50; }, 30));
    EXPECT_EQ(offThread, 0);
    // Answers may arrive in any order, so each expected text is looked up. Text 7 must be "7|t7",
    // which shows that no request received another's query or header.
    std::sort(texts.begin(), texts.end());
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(i) + "|t" + std::to_string(i)),
                  texts.end());
    }
    // The network thread lets go of each request just after posting its result.
    EXPECT_TRUE(RunUntil([&] { return client->InFlight() == 0 && MainThread::ExternalInFlight() == 0; }, 5));
}

TEST_F(HttpClientTest, FormsAndUploadsArriveAsSent) {
    // The values hold a space and the characters &, = and +, which have a meaning of their own in
    // this encoding and come back intact only if they are escaped.
    HttpForm urlForm{FormEncoding::UrlEncoded,
                     {FormPart::Text("name", "Ana & Bo"), FormPart::Text("code", "a=b+c")}};
    HttpResult r1 = Await(client->PostForm(server->Url("/record"), urlForm));
    EXPECT_EQ(r1.text, "stored");
    {
        // The block ends the lock before the next request. Kept longer, it would block the /record
        // handler while the test waits for that handler's answer.
        std::lock_guard lock(server->mutex);
        EXPECT_EQ(server->lastContentType, "application/x-www-form-urlencoded");
        // The server keeps parameters ordered by key, so "code" comes before "name" although it
        // was sent second.
        EXPECT_EQ(server->lastParams, (std::vector<std::pair<std::string, std::string>>{
                                          {"code", "a=b+c"}, {"name", "Ana & Bo"}}));
    }

    // The explicit length keeps the zero bytes: 4 + 6 + 1 = 11. Without it the string would end at
    // the first zero, after 3 bytes.
    std::string jpeg("\xff\xd8\xff\0binary\0", 11);
    HttpForm multi{FormEncoding::Multipart,
                   {FormPart::Text("user", "u1"), FormPart::File("file", "me.jpg", jpeg, "image/jpeg"),
                    FormPart::File("blob", "raw.bin", "abc")}};
    Await(client->PostForm(server->Url("/record"), multi));
    {
        std::lock_guard lock(server->mutex);
        // Only the start is compared, because the boundary that follows differs from request to
        // request.
        EXPECT_EQ(server->lastContentType.rfind("multipart/form-data", 0), 0u);
        // The plain text part is counted with the files, as the server lists every multipart field
        // there.
        ASSERT_EQ(server->lastFiles.size(), 3u);
        std::map<std::string, LoopbackServer::File> byField;
        for (auto& f : server->lastFiles) byField[f.field] = f;
        EXPECT_EQ(byField["user"].content, "u1");
        EXPECT_EQ(byField["file"].fileName, "me.jpg");
        EXPECT_EQ(byField["file"].contentType, "image/jpeg");
        EXPECT_EQ(byField["file"].content, jpeg);
        // This part was given no type and must arrive with the general binary one.
        EXPECT_EQ(byField["blob"].contentType, "application/octet-stream");
    }

    struct Raw {
        HttpMethod method;
        const char* name;
    };
    for (auto m : {Raw{HttpMethod::Post, "POST"}, Raw{HttpMethod::Put, "PUT"}}) {
        SCOPED_TRACE(m.name);
        HttpRequest req;
        req.method = m.method;
        req.url = server->Url("/record");
        req.body = ToBytes(R"({"a":1})");
        req.contentType = "application/json";
        Await(client->Send(req));
        // Taken only after the answer has arrived and released at the end of each pass, so the
        // next request can be recorded.
        std::lock_guard lock(server->mutex);
        EXPECT_EQ(server->lastMethod, m.name);
        EXPECT_EQ(server->lastBody, R"({"a":1})");
        EXPECT_EQ(server->lastContentType, "application/json");
    }

    HttpResult del = Await(client->Delete(server->Url("/record")));
    EXPECT_TRUE(del.IsCompleted());
    EXPECT_EQ(del.status, 204);
    std::lock_guard lock(server->mutex);
    EXPECT_EQ(server->lastMethod, "DELETE");
}

TEST_F(HttpClientTest, HeadersWithLineBreaksAreRefusedBeforeSending) {
    // Written out as it stands, this value would end its line and begin a second header, so the
    // request must be refused whole.
    HttpResult r = Await(client->Get(server->Url("/echo"), {{"X-Token", "a\r\nX-Evil: 1"}}));
    EXPECT_EQ(r.failure, HttpFailure::InvalidRequest);
}

TEST_F(HttpClientTest, DestroyingTheClientCompletesRequestsInFlightAsCancelled) {
    auto task = client->Get(server->Url("/hold"));
    ASSERT_TRUE(RunUntil([&] { return server->heldArrived > 0; }));
    client.reset();
    // The task outlives the client that made it and can still be awaited.
    HttpResult r = Await(task);
    EXPECT_TRUE(r.IsCancelled());
    EXPECT_EQ(MainThread::ExternalInFlight(), 0);
}

TEST_F(HttpClientTest, PingReportsTheRoundTripOrTheFailure) {
    // Ping takes shared ownership. The move leaves the fixture's client null, so its reset in
    // TearDown does nothing.
    std::shared_ptr<HttpClient> shared = std::move(client);
    ClosedPort closed;
    struct Case {
        std::string url;
        bool completed;
        long status;
        int64_t atLeastMs;  // the round trip, when it completed
        double timeOut;     // generous where an answer comes, so a slow machine never times it out
    };
    // A delay of 150 ms must be measured as at least 150. A 503 did come back and keeps its
    // status, yet does not count as completed; the refused port and the half-second time-out have
    // no status at all.
    for (const auto& c : {Case{server->Url("/delay/150"), true, 200, 150, 10},
                          Case{server->Url("/status/503"), false, 503, 0, 10},
                          Case{"http://127.0.0.1:" + std::to_string(closed.port) + "/ping", false, 0, 0, 10},
                          Case{server->Url("/hold"), false, 0, 0, 0.5}}) {
        SCOPED_TRACE(c.url);
        PingResult p = Await(Ping::Send(c.url, c.timeOut, shared));
        EXPECT_EQ(p.completed, c.completed);
        EXPECT_EQ(p.status, c.status);
        if (c.completed) {
            EXPECT_GE(p.roundTripMs, c.atLeastMs);
            EXPECT_EQ(p.error, "");
        } else {
            // The round trip is 0 for each failure, even for the 503 that was answered, so it
            // means something only when completed is true.
            EXPECT_EQ(p.roundTripMs, 0);
            EXPECT_FALSE(p.error.empty());
        }
    }
}

}  // namespace
