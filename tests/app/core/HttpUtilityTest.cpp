// The transport's result table against a loopback server.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/app/core/AppCoreTest.h"
#include "app/core/HttpUtility.h"
#include "app/core/VelmorClass.h"
#include "engine/media/ImageCodec.h"
#include "engine/net/ScriptedHttpClient.h"

namespace {

// The picture is one solid colour, so its size is all that tells one answer from another. The
// encoded bytes go into a std::string because set_content takes its body as one.
std::string Png(int w, int h) {
    auto bytes = engine::media::EncodePng(engine::media::Texture(w, h, 0xff0000ffu));
    return std::string(bytes.value->begin(), bytes.value->end());
}

// Gives each test a real HTTP server on its own loopback port, running on its own thread. The
// routes are registered before that thread starts, and their handlers capture nothing from the
// fixture, so no test state is shared between the two threads.
class Transport : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        server_.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"id":4,"user1":2,"user2":null,"extra":[1]})", "application/json");
        });
        // The body is valid JSON but holds no object, which lets a test tell an empty payload from
        // a failed parse.
        server_.Get("/null", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("null", "application/json");
        });
        // Answers 200 with a body that is not JSON, so a failure here can come only from reading
        // the body, not from the status.
        server_.Post("/html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>oops</body></html>", "text/html");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server_.Get("/missing-empty",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server broke", "text/plain");
        });
        // The 1500 ms sleep outlasts the one-second time-out a test sets, yet stays far below the
        // 60 seconds a GET request gets by default.
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("{}", "application/json");
        });
        // The answer depends on how the name begins, never on its extension: tiny.png and tiny.gif
        // both get the same 8x8 PNG. Any difference in their results is therefore made on the
        // client's side.
        server_.Get(R"(/pic/(.*))", [](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            if (name.rfind("tiny", 0) == 0) {
                res.set_content(Png(8, 8), "image/png");
            } else if (name.rfind("text", 0) == 0) {
                res.set_content("this is not a picture", "text/plain");
            } else {
                res.set_content(Png(16, 12), "image/png");
            }
        });
        // Numbers and booleans must arrive as the text "30" and "true", and a file given with an
        // empty content type must arrive as application/octet-stream. One wrong field turns the
        // answer into a 400, so a test sees it as a failed post.
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            bool ok = req.get_file_value("name").content == "Ana" &&
                      req.get_file_value("age").content == "30" &&
                      req.get_file_value("paired").content == "true" &&
                      req.get_file_value("photo").filename == "me.jpg" &&
                      req.get_file_value("photo").content_type == "application/octet-stream" &&
                      req.get_file_value("photo").content == "JPEG";
            res.status = ok ? 200 : 400;
            res.set_header("X-Size", "12");
            res.set_content(ok ? R"({"id":1})" : "bad form", "application/json");
        });
        server_.Delete("/thing", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        // Reports back what arrived. The exact body {"id":9} with X-Code AB12 gives
        // {"id":9,"code":"AB12"}; a body differing by even one byte gives id 0.
        server_.Put("/put", [](const httplib::Request& req, httplib::Response& res) {
            std::string id = req.body == "{\"id\":9}" ? "9" : "0";
            res.set_content(R"({"id":)" + id + R"(,"code":")" + req.get_header_value("X-Code") + "\"}",
                            "application/json");
        });
        // Returns the path as the server received it. A client that resolved the dots in
        // /dots/../echo would ask for /echo instead and get "collapsed" from the next route.
        server_.Get(R"(/dots/(.*))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.path, "text/plain");
        });
        server_.Get("/echo", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("collapsed", "text/plain");
        });
        // A connection closes after one request, so none stays open waiting for another when
        // TearDown stops the server.
        server_.set_keep_alive_max_count(1);
        // Binding happens here rather than on the server's thread, so port_ is set before a test
        // can call Url.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // SetUp then waits until the server runs, because stop() has no effect on a server that is
        // not running yet, and the join in TearDown would then never return.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // stop() makes listen_after_bind return, which ends the thread. The join has to follow
        // before the fixture is destroyed, since destroying a std::thread that is still joinable
        // ends the process.
        server_.stop();
        thread_.join();
        AppCoreTest::TearDown();
    }
    // Usable only after SetUp has bound the port; the path must bring its own leading slash.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace

TEST_F(Transport, JsonAnswersAndErrorStatuses) {
    // The unknown field "extra" does not disturb the parse, and the null user2 leaves its member
    // unset. The body is not kept in Text once it has been read into Payload.
    auto ok = Await(HttpUtility::GetAsync<VelmorClass::Relation>(Url("/json")));
    EXPECT_TRUE(ok.Success);
    EXPECT_EQ(ok.ResponseCode, 200);
    ASSERT_TRUE(ok.Payload);
    EXPECT_EQ(ok.Payload->id, 4);
    EXPECT_FALSE(ok.Payload->user2);
    EXPECT_TRUE(ok.Text.empty());

    auto null = Await(HttpUtility::GetAsync<VelmorClass::Relation>(Url("/null")));
    EXPECT_TRUE(null.Success);
    EXPECT_EQ(null.ResponseCode, 200);
    EXPECT_FALSE(null.Payload);

    // An unreadable body leaves Success true, because the server did answer 200. Only the code
    // 600, the filled DetailedMessage and the absent Payload show the problem, so Success alone
    // does not promise a payload.
    auto html = Await(HttpUtility::PostAsync<VelmorClass::Relation>(
        Url("/html"), engine::net::ToBytes("{}"), HttpUtility::GetHeadersContentTypeJson()));
    EXPECT_TRUE(html.Success);
    EXPECT_EQ(html.ResponseCode, 600);
    EXPECT_FALSE(html.DetailedMessage.empty());
    EXPECT_FALSE(html.Payload);

    // For an error status the server's own body becomes DetailedMessage, while Message is filled
    // separately.
    auto missing = Await(HttpUtility::GetAsync<VelmorClass::Relation>(Url("/missing")));
    EXPECT_FALSE(missing.Success);
    EXPECT_EQ(missing.ResponseCode, 404);
    EXPECT_EQ(missing.DetailedMessage, "no such thing");
    EXPECT_FALSE(missing.Message.empty());
    EXPECT_EQ(log().Count("phrase problem!"), 1);

    auto empty404 = Await(HttpUtility::GetAsync<VelmorClass::Relation>(Url("/missing-empty")));
    EXPECT_EQ(empty404.ResponseCode, 404);
    auto broken = Await(HttpUtility::GetAsync<VelmorClass::Relation>(Url("/broken")));
    EXPECT_FALSE(broken.Success);
    EXPECT_EQ(broken.ResponseCode, 500);
    EXPECT_EQ(broken.DetailedMessage, "server broke");
    // The log count runs over the whole test, so a total still at one means that neither the empty
    // 404 nor the 500 with its plain text added an entry.
    EXPECT_EQ(log().Count("phrase problem!"), 1);

    auto deleted = Await(HttpUtility::DeleteAsync(Url("/thing")));
    EXPECT_TRUE(deleted.Success);
    EXPECT_EQ(deleted.ResponseCode, 204);
    EXPECT_TRUE(deleted.DetailedMessage.empty());
}

TEST_F(Transport, NetworkFailureTimeOutAndCancellation) {
    // Nothing is expected to listen on port 1, so the connection fails before any HTTP status
    // exists. The transport reports 599 in its place.
    auto refused = Await(HttpUtility::GetAsync<VelmorClass::Relation>("http://127.0.0.1:1/nothing"));
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.ResponseCode, 599);
    EXPECT_FALSE(refused.Message.empty());

    // The request as GetAsync builds it, with a short time-out.
    auto request = HttpUtility::GenerateGetRequest(Url("/slow"), std::nullopt,
                                                   HttpUtility::DownloadResultType::BusinessObject);
    EXPECT_EQ(request.timeoutSeconds, 60);
    request.timeoutSeconds = 1;
    // Sending the request and filling the response by hand keeps the shortened time-out: one
    // second passes before the route's 1500 ms are over. FillResponse then returns false and gives
    // the same 599 as a refused connection.
    auto timedOut = Await(engine::net::HttpClient::Default()->Send(std::move(request)));
    HttpResponse<VelmorClass::Relation> out;
    EXPECT_FALSE(
        HttpUtility::FillResponse(timedOut, out, HttpUtility::DownloadResultType::BusinessObject, "", false));
    EXPECT_FALSE(out.Success);
    EXPECT_EQ(out.ResponseCode, 599);

    engine::CancellationSource cancel;
    auto task = HttpUtility::GetAsync<VelmorClass::Relation>(Url("/slow"), std::nullopt, cancel.Token(),
                                                             false, false);
    // The cancel comes after the request has started but before the test waits for it. The result
    // differs from a network failure: code 0 and an empty message instead of 599 with a text, so
    // callers can tell the two apart.
    cancel.Cancel();
    auto cancelled = Await(task);
    EXPECT_FALSE(cancelled.Success);
    EXPECT_EQ(cancelled.ResponseCode, 0);
    EXPECT_TRUE(cancelled.Message.empty());
    EXPECT_FALSE(cancelled.Payload);
}

TEST_F(Transport, PictureDownloadsAndThePlaceholderRule) {
    struct Case {
        const char* path;
        bool success;
        int64_t code;
        bool texture;
    };
    // In these cases the picture check bites only on the .png addresses. The 8x8 answer gives 598
    // for tiny.png but 200 for tiny.gif, and text gives 598 for text.png but 200 without a texture
    // for text.gif. A 598 does not imply a missing texture either, as tiny.png still carries its
    // decoded one.
    for (const auto& c : {Case{"/pic/photo.png", true, 200, true}, Case{"/pic/tiny.png", false, 598, true},
                          Case{"/pic/tiny.gif", true, 200, true}, Case{"/pic/text.png", false, 598, false},
                          Case{"/pic/text.gif", true, 200, false}}) {
        SCOPED_TRACE(c.path);
        auto got = Await(HttpUtility::GetTextureAsync(Url(c.path)));
        EXPECT_EQ(got.Success, c.success);
        EXPECT_EQ(got.ResponseCode, c.code);
        EXPECT_EQ(got.Texture != nullptr, c.texture);
        // The raw body is kept in every case, even when the picture is refused or cannot be
        // decoded.
        EXPECT_FALSE(got.Bytes.empty());
        EXPECT_EQ(got.Message, c.code == 598 ? "Invalid texture" : "");
    }
}

// A bytes download is never taken for a picture download: its body comes back as sent, with no
// picture and no invalid-picture code, whether or not the bytes are one.
TEST_F(Transport, ABytesDownloadIsNotDecoded) {
    for (const char* path : {"/pic/photo.png", "/pic/tiny.png", "/pic/text.png"}) {
        SCOPED_TRACE(path);
        auto got = Await(HttpUtility::GetBytesAsync(Url(path)));
        EXPECT_TRUE(got.Success);
        // Both tiny.png and text.png give 598 when fetched as pictures, so a 200 here shows that
        // the check was not applied.
        EXPECT_EQ(got.ResponseCode, 200);
        EXPECT_EQ(got.Texture, nullptr);
        EXPECT_FALSE(got.Bytes.empty());
        EXPECT_EQ(got.Message, "");
    }
}

TEST_F(Transport, PutSendsItsBodyAndEveryHeaderUnchanged) {
    // The blank header B counts here, unlike in a GET request, whose builder drops it. The
    // time-out is 0 where GET has 60.
    auto request =
        HttpUtility::GeneratePutRequest("u", {}, std::map<std::string, std::string>{{"A", "1"}, {"B", " "}});
    EXPECT_EQ(request.method, engine::net::HttpMethod::Put);
    EXPECT_EQ(request.timeoutSeconds, 0);
    EXPECT_EQ(request.headers.size(), 2u);
    // The server's answer vouches for the body and X-Code only; the header count above is what
    // covers blank values.
    auto put = Await(HttpUtility::PutAsync<VelmorClass::Relation>(
        Url("/put"), engine::net::ToBytes(R"({"id":9})"),
        std::map<std::string, std::string>{
            {"Content-Type", "application/json"}, {"X-Code", "AB12"}, {"X-Blank", " "}}));
    EXPECT_TRUE(put.Success);
    EXPECT_EQ(put.ResponseCode, 200);
    ASSERT_TRUE(put.Payload);
    EXPECT_EQ(put.Payload->id, 9);
    ASSERT_TRUE(put.Payload->code);
    EXPECT_EQ(*put.Payload->code, "AB12");
}

TEST_F(Transport, PathsAreSentAsGiven) {
    auto got = Await(engine::net::HttpClient::Default()->Get(Url("/dots/../echo")));
    EXPECT_EQ(got.BodyText(), "/dots/../echo");
}

namespace {

// Has no behaviour of its own; it exists because a routine needs a component to start it.
class Host : public engine::Behaviour {};

// The parameters are taken by value so that the coroutine's frame holds its own copies. References
// could dangle once the routine is suspended and the caller has moved on.
engine::Routine WaitForPicture(
    std::string url, std::shared_ptr<TaskExtensions::Outcome<HttpResponse<engine::media::Texture>>> out,
    std::shared_ptr<int> width) {
    auto download = HttpUtility::GetTexture(url, std::nullopt, false, false, nullptr, out);
    // No callback is passed here, so the result comes back through out, which is read only after
    // the download routine has finished.
    co_await std::move(download);
    if (out->Current && out->Current->Texture) *width = out->Current->Texture->Width();
}

}  // namespace

TEST_F(Transport, PictureRoutineHandsTheResultToItsCallbackAndToTheWaitingRoutine) {
    auto& host = engine::SceneObject::Create("Host").AddComponent<Host>();
    auto out = std::make_shared<TaskExtensions::Outcome<HttpResponse<engine::media::Texture>>>();
    auto width = std::make_shared<int>(0);
    host.StartRoutine(WaitForPicture(Url("/pic/photo.png"), out, width));
    int calledWith = 0;
    // A height of -1 marks a callback that came without a picture, while 0 means none has come
    // yet. The served picture is 16 wide and 12 high, so the value from the waiting routine cannot
    // be mistaken for the one from the callback.
    host.StartRoutine(HttpUtility::GetTexture(
        Url("/pic/photo.png"), std::nullopt, false, false,
        [&](HttpResponse<engine::media::Texture> r) { calledWith = r.Texture ? r.Texture->Height() : -1; }));
    ASSERT_TRUE(RunUntil([&] { return *width != 0 && calledWith != 0; }, 30));
    EXPECT_EQ(*width, 16);
    EXPECT_EQ(calledWith, 12);
    EXPECT_TRUE(out->Current->Success);
}

TEST(TransportResults, NotModifiedIsNoSuccessButItsBodyIsStillRead) {
    testing_support::Harness harness;
    // The scripted client has to be the default before the first request is made, and is removed
    // at the end so that later tests do not get its answers.
    auto http = std::make_shared<engine::net::ScriptedHttpClient>();
    engine::net::HttpClient::SetDefault(http);
    http->Always(engine::net::HttpMethod::Get, "/cached",
                 engine::net::HttpResult::Answer(304, R"({"id":3,"user1":1})"));
    auto task = HttpUtility::GetAsync<VelmorClass::Relation>("http://h/cached");
    ASSERT_TRUE(harness.RunUntil([&] { return task.IsDone(); }));
    const auto& r = task.Result();
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.ResponseCode, 304);
    ASSERT_TRUE(r.Payload);
    EXPECT_EQ(r.Payload->id, 3);
    // The form without a payload type treats a 304 the same way: no success, with the status kept.
    auto kept = HttpUtility::GetAsync("http://h/cached");
    ASSERT_TRUE(harness.RunUntil([&] { return kept.IsDone(); }));
    EXPECT_FALSE(kept.Result().Success);
    EXPECT_EQ(kept.Result().ResponseCode, 304);
    engine::net::HttpClient::SetDefault(nullptr);
}

TEST(TransportBuilders, FormTimeOutFollowsTheEncodedBody) {
    // Raw sizes just under 100 KB; the part headers and boundaries carry the body over it.
    struct Case {
        size_t bytes;
        int timeout;
    };
    // The limit is 102400 bytes. A file of 102300 bytes needs only 100 more to reach it and gets
    // 80 seconds; one of 102000 would need 400, more than the part headers and boundaries add, and
    // stays at 60.
    for (auto [bytes, timeout] : {Case{102400 - 100, 80}, Case{102400 - 400, 60}}) {
        SCOPED_TRACE(bytes);
        HttpUtility::Form form{
            {"photo", HttpUtility::FilePOSTInfo("me.jpg", std::vector<uint8_t>(bytes, 'x'), "")}};
        auto request = HttpUtility::GeneratePostRequest("u", form, std::nullopt);
        ASSERT_TRUE(request.form);
        size_t encoded = engine::net::EncodeForm(*request.form).body.size();
        // Checks that each case really lies on its side of the limit, so a change in the form
        // encoding shows up here and not just as a puzzling time-out.
        EXPECT_EQ(encoded >= HttpUtility::SIZE_OF_100KB_IN_BYTES, timeout == 80) << encoded;
        EXPECT_EQ(request.timeoutSeconds, timeout);
    }
}

// The counters are atomic because decoding may run on another thread while the test reads them.
struct DecodeCount {
    std::atomic<int> decodes{0};
    std::atomic<int> onUiThread{0};
};

// Forwards every request to the real client, counting each run of its answer's decoding and
// the runs made on the UI thread.
class DecodeCountingClient : public engine::net::HttpClient {
  public:
    // Takes the constructing thread as the UI thread, so it must be created on that thread for the
    // count to mean anything.
    DecodeCountingClient(std::shared_ptr<engine::net::HttpClient> inner, std::shared_ptr<DecodeCount> count)
        : inner_(std::move(inner)), count_(std::move(count)), ui_(std::this_thread::get_id()) {}

    engine::Task<engine::net::HttpResult> Send(engine::net::HttpRequest request) override {
        if (request.decode) {
            // The original decoder is moved into the wrapper that replaces it. The wrapper holds
            // copies of the counter pointer and thread id rather than this, so it stays valid even
            // if it outlives the client. Requests without a decoder pass through uncounted.
            request.decode = [decode = std::move(request.decode), count = count_, ui = ui_](
                                 const engine::net::HttpResult& result, std::string& error) {
                ++count->decodes;
                if (std::this_thread::get_id() == ui) ++count->onUiThread;
                return decode(result, error);
            };
        }
        return inner_->Send(std::move(request));
    }

  private:
    std::shared_ptr<engine::net::HttpClient> inner_;
    std::shared_ptr<DecodeCount> count_;
    std::thread::id ui_;
};

TEST_F(Transport, EachDownloadedPictureIsDecodedOnceOffTheUiThread) {
    auto count = std::make_shared<DecodeCount>();
    auto real = engine::net::HttpClient::Default();
    // The previous default is kept and put back at the end, because the default client is shared
    // by the whole process.
    auto old = engine::net::HttpClient::SetDefault(std::make_shared<DecodeCountingClient>(real, count));
    for (const char* path : {"/pic/photo.png", "/pic/other.png", "/pic/text.png"}) {
        SCOPED_TRACE(path);
        int before = count->decodes;
        auto got = Await(HttpUtility::GetTextureAsync(Url(path)));
        // The difference is taken for each path, so a second decode cannot hide in the total. It
        // is one for text.png too: a body that fails to decode is not tried again.
        EXPECT_EQ(count->decodes - before, 1);
        EXPECT_EQ(got.Texture != nullptr, std::string(path) != "/pic/text.png");
    }
    EXPECT_EQ(count->onUiThread, 0);
    engine::net::HttpClient::SetDefault(old);
}

TEST(TransportBuilders, HeadersTimeOutsAndQueries) {
    HttpUtility::Headers headers = std::map<std::string, std::string>{{"A", "1"}, {"B", " "}};
    // The same two headers give one entry for GET, which leaves out the blank B, and two for POST,
    // which keeps it.
    EXPECT_EQ(
        HttpUtility::GenerateGetRequest("u", headers, HttpUtility::DownloadResultType::Text).headers.size(),
        1u);
    EXPECT_EQ(HttpUtility::GeneratePostRequest("u", std::vector<uint8_t>{}, headers).headers.size(), 2u);
    // The two sizes sit directly on either side of the limit: 102399 bytes keep 60 seconds, and
    // 102400 already get 80.
    EXPECT_EQ(HttpUtility::GeneratePostRequest("u", std::vector<uint8_t>(102399), {}).timeoutSeconds, 60);
    EXPECT_EQ(HttpUtility::GeneratePostRequest("u", std::vector<uint8_t>(102400), {}).timeoutSeconds, 80);
    EXPECT_EQ(HttpUtility::GenerateDeleteRequest("u", {}).timeoutSeconds, 0);
    // A name without an equals sign is kept with an empty value, so "x=1&y" gives x with "1" and y
    // with "". An address with no query gives no value at all rather than an empty list.
    auto query = HttpUtility::ExtractQueryStringParams("http://h/p?x=1&y");
    ASSERT_TRUE(query);
    EXPECT_EQ(*query, (std::vector<std::pair<std::string, std::string>>{{"x", "1"}, {"y", ""}}));
    EXPECT_FALSE(HttpUtility::ExtractQueryStringParams("http://h/p"));
}

TEST_F(Transport, FormPostsSendEveryKindOfField) {
    HttpUtility::Form form{{"name", std::string("Ana")},
                           {"age", 30},
                           {"paired", true},
                           {"photo", HttpUtility::FilePOSTInfo("me.jpg", {'J', 'P', 'E', 'G'}, "")}};
    auto posted =
        Await(HttpUtility::PostAsync<VelmorClass::Relation>(Url("/form"), form, std::nullopt, false, false));
    EXPECT_TRUE(posted.Success);
    ASSERT_TRUE(posted.Payload);
    EXPECT_EQ(posted.Payload->id, 1);
    // The route answers as before, but this call leaves Payload unset and hands over the raw bytes
    // and headers instead.
    auto resized = Await(HttpUtility::ResizeTextureAsync(Url("/form"), form));
    EXPECT_TRUE(resized.Success);
    EXPECT_FALSE(resized.Bytes.empty());
    EXPECT_FALSE(resized.Payload);
    EXPECT_EQ(resized.Headers["X-Size"], "12");
    // An absent form builds a request with no form part and a time-out of 0, not the 60 seconds of
    // a small form.
    auto bare =
        HttpUtility::GeneratePostRequest(Url("/form"), std::optional<HttpUtility::Form>{}, std::nullopt);
    EXPECT_FALSE(bare.form);
    EXPECT_EQ(bare.timeoutSeconds, 0);
}
