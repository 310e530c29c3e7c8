/*
 * Tests the visit ping against local HttpStub servers. Each case builds an address, calls
 * SendVisitPing through PingError, and checks three things: the error text, the requests each stub
 * recorded and, for a silent service, how long the call took. PingError turns a thrown
 * VisitPingError into its message, so a successful ping shows up as an empty optional.
 * EnvironmentOverride changes proxy variables only for the life of one test, and RefusedPort
 * provides a loopback port where connections are refused.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "http_stub.h"
#include "visit_ping.h"

namespace qivobus::test {
namespace {

// The only target the stubs are told to answer; VisitPingAddress appends this same path and query
// to the service address.
const std::string kPingTarget = "/bustj.php?ref=qivobus";

// Sets environment variables for as long as it lives.
class EnvironmentOverride {
 public:
  // Each Set or Unset first records the variable's prior state in saved_, so the destructor can
  // put it back.
  void Set(const char* name, const QByteArray& value) {
    Remember(name);
    qputenv(name, value);
  }
  void Unset(const char* name) {
    Remember(name);
    qunsetenv(name);
  }
  ~EnvironmentOverride() {
    // A variable that was unset before the override is unset again, not left as an empty string.
    for (const auto& [name, value] : saved_) {
      if (value)
        qputenv(name.c_str(), *value);
      else
        qunsetenv(name.c_str());
    }
  }

 private:
  void Remember(const char* name) {
    std::optional<QByteArray> value;
    // qgetenv cannot tell an unset variable from an empty one, so presence is checked separately.
    if (qEnvironmentVariableIsSet(name)) value = qgetenv(name);
    saved_.emplace_back(name, value);
  }
  std::vector<std::pair<std::string, std::optional<QByteArray>>> saved_;
};

// A loopback port nobody listens on: bound, then given back.
uint16_t RefusedPort() {
  // The zeroed address leaves the port at 0, so bind lets the system pick a free loopback port.
  // getsockname reads that port back, and close frees it, so a later connect to it is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Runs the ping; the error's message, or an empty optional when it succeeded.
std::optional<QString> PingError(const std::string& address, VisitPingLimits limits = {}) {
  // Only VisitPingError is caught; any other exception leaves the test slot and fails it.
  try {
    SendVisitPing(address, limits);
    return std::nullopt;
  } catch (const VisitPingError& error) {
    return QString::fromUtf8(error.what());
  }
}

}  // namespace

class VisitPingTest : public QObject {
  Q_OBJECT

 private slots:
  void addressIsPastedUnchanged() {
    // The path is appended with no normalisation: the port and the space in "a b" stay as written.
    QCOMPARE(VisitPingAddress("http://example.org"), "http://example.org/bustj.php?ref=qivobus");
    QCOMPARE(VisitPingAddress("http://h:8080/a b"), "http://h:8080/a b/bustj.php?ref=qivobus");
  }

  // The request exactly as it goes out; proxies named by the environment are
  // not used.
  void requestAsSent() {
    // The proxy stub answers the same target. A ping routed through it would still succeed, so
    // only its empty request list shows that the proxy variables were ignored.
    HttpStub service;
    service.SetResponse(kPingTarget, {});
    HttpStub proxy;
    proxy.SetResponse(kPingTarget, {});
    EnvironmentOverride environment;
    const QByteArray proxyAddress = QByteArray::fromStdString(proxy.Address());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
      environment.Set(name, proxyAddress);
    // Unsetting no_proxy keeps a loopback exemption in the environment from bypassing the proxy;
    // without this the check on proxy.Requests would prove nothing.
    environment.Unset("no_proxy");
    environment.Unset("NO_PROXY");

    QCOMPARE(PingError(service.Address()), std::nullopt);

    QCOMPARE(proxy.Requests().size(), 0u);
    const std::vector<RecordedRequest> requests = service.Requests();
    QCOMPARE(requests.size(), 1u);
    const RecordedRequest& request = requests.front();
    QCOMPARE(request.requestLine, "GET /bustj.php?ref=qivobus HTTP/1.1");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The vectors compare in order, so an extra, missing or reordered header fails the test.
    const Headers expected = {
        {"Host", "127.0.0.1:" + std::to_string(service.Port())},
        {"User-Agent", "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1 by zemtra)"},
        {"Accept", "text/html, */*"},
        {"Content-Type", "text/html"},
    };
    QCOMPARE(request.headers, expected);
    QVERIFY(!request.HasHeader("Content-Length"));
    QCOMPARE(request.body, "");
    // Nothing after the blank line that ends the headers.
    QVERIFY(request.raw.ends_with("\r\n\r\n"));
  }

  void replyStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failure");  // empty: the ping succeeds silently
    QTest::newRow("200") << 200 << "";
    QTest::newRow("204") << 204 << "";
    // 3xx statuses get the redirect wording; 4xx and 5xx name the bare status and end with a full
    // stop.
    QTest::newRow("redirect 302") << 302
                                  << "answered the visit ping with a redirect (HTTP status 302)";
    QTest::newRow("301") << 301 << "with a redirect (HTTP status 301)";
    QTest::newRow("404") << 404 << "answered the visit ping with HTTP status 404.";
    QTest::newRow("500") << 500 << "answered the visit ping with HTTP status 500.";
  }
  void replyStatus() {
    QFETCH(int, status);
    QFETCH(QString, failure);
    HttpStub service;
    // A redirect to a page that would succeed: it must not be followed.
    service.SetResponse(kPingTarget,
                        {status, "Status", {{"Location", "/elsewhere"}}, "<html>ignored</html>"});
    // If the redirect were followed, this page would record a second request, and the count of 1
    // checked below would fail.
    service.SetResponse("/elsewhere", {});

    const std::optional<QString> error = PingError(service.Address());
    if (failure.isEmpty()) {
      QCOMPARE(error, std::nullopt);
    } else {
      QVERIFY(error.has_value());
      // Failure messages start with the service address and, as checked next, end with the hint
      // that the program works offline.
      QVERIFY2(
          error->startsWith("The qivo bus service at " + QString::fromStdString(service.Address())),
          qPrintable(*error));
      QVERIFY2(error->contains(failure), qPrintable(*error));
      QVERIFY2(error->contains("works offline"), qPrintable(*error));
    }
    QCOMPARE(service.Requests().size(), 1u);
  }

  void connectionRefused() {
    const std::string address = "http://127.0.0.1:" + std::to_string(RefusedPort());
    const std::optional<QString> error = PingError(address);
    QVERIFY(error.has_value());
    QCOMPARE(*error, "The qivo bus service at " + QString::fromStdString(address) +
                         " could not be reached (connection refused). Check your network "
                         "connection; the program works offline.");
  }

  // A service that takes the request and never answers holds the ping only
  // until the time limit.
  void serviceNeverAnswers() {
    // In NeverAnswer mode the stub reads and records the request but never replies, so the ping
    // can only end through its time limit.
    HttpStub service(HttpStub::Mode::NeverAnswer);
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> error = PingError(
        service.Address(), {std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
    const qint64 waited = clock.elapsed();
    QVERIFY(error.has_value());
    QVERIFY2(error->contains("did not answer within 1 second."), qPrintable(*error));
    QCOMPARE(service.Requests().size(), 1u);
    // With both limits at 1000 ms, the window from 900 to 4000 ms allows for timer slack and a
    // slow machine while still proving the wait was bounded.
    QVERIFY2(waited >= 900 && waited < 4000, qPrintable(QString::number(waited)));
  }

  void limitInMessage_data() {
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("words");
    // The limit is printed in seconds: 1500 ms becomes "1.5 seconds", 2000 ms drops the decimal,
    // and 1000 ms becomes the singular "1 second" checked above.
    QTest::newRow("fraction") << 1500 << "within 1.5 seconds.";
    QTest::newRow("whole") << 2000 << "within 2 seconds.";
  }
  void limitInMessage() {
    QFETCH(int, milliseconds);
    QFETCH(QString, words);
    HttpStub service(HttpStub::Mode::NeverAnswer);
    const std::chrono::milliseconds limit(milliseconds);
    const std::optional<QString> error = PingError(service.Address(), {limit, limit});
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(words), qPrintable(*error));
  }

  void addressThatIsNotPlainHttp() {
    // The scheme is rejected by its text, so the unused port 1 is never relied on.
    const std::optional<QString> error = PingError("https://127.0.0.1:1");
    QVERIFY(error.has_value());
    QVERIFY2(error->contains("is not a plain http:// address"), qPrintable(*error));
  }
};

// Runs every private slot through QTest::qExec, which returns nonzero when any test fails.
int RunVisitPingTests(int argc, char** argv) {
  VisitPingTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace qivobus::test

#include "visit_ping_test.moc"
