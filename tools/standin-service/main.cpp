// lanpo-standin-service [--port N] [--seed FILE] [--installer-size BYTES]
//                       [--installer-rate BYTES_PER_SECOND] [--signature good|bad|missing]
//                       [--log FILE] [--player session|plain|testbed|hostile|storm]
//                       [--upgrade newer|same-version|older|other-architecture|
//                                  other-program|unreadable|endless]
//                       [--certificate FILE --private-key FILE]
// Serves the music service's pages and the signed upgrades on 127.0.0.1 (the Windows
// installer, and a Debian package for whichever architecture is asked for), and logs every
// request path (one per line) so that tests can see what the client asked for. The size,
// rate and signature options apply to both: a package's filler file has the size asked for.

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "DebianPackage.h"
#include "HostilePages.h"
#include "Installer.h"
#include "MediaStormPage.h"
#include "Pages.h"
#include "Track.h"

namespace {

struct Options {
    int port = 18080;
    std::string seedFile;
    std::size_t installerSize = 3 * 1024 * 1024;
    std::size_t installerRate = 0;  // bytes per second; 0 = as fast as possible
    // "bad" serves a well-formed signature over other bytes, "missing" none at all, so
    // that the client's refusal of an unverified installer can be seen end to end.
    std::string signature = "good";
    std::string logFile;
    // "plain" serves the player page without the Media Session API at the usual address (the
    // client's start page is fixed when it is built); "testbed" serves the page of the
    // client's browser tests there, "hostile" the page that tries what no page may (with its
    // frame of another origin).
    std::string player = "session";
    // How long the player page takes to answer, to show the client's slow first answer.
    int pageDelayMs = 0;
    // What the Debian package says it is ("newer": the client's next version, for the
    // architecture asked for), all signed alike, so that the client's refusal of a signed
    // package that is not its update can be seen; "endless" serves a body without length
    // that never ends, for the setup program and the packages alike.
    std::string upgrade = "newer";
    // With both, everything is served over TLS with this certificate (PEM), for the client's
    // https:// hosts; the tests make it with an authority of their own.
    std::string certificateFile;
    std::string privateKeyFile;
};

bool knownUpgrade(const std::string& kind) {
    for (const char* known : {"newer", "same-version", "older", "other-architecture",
                              "other-program", "unreadable", "endless"}) {
        if (kind == known) return true;
    }
    return false;
}

// The control fields of the package served for `architecture` as --upgrade asks.
standin::DebianControl controlFor(const std::string& upgrade, const std::string& architecture) {
    standin::DebianControl control{.architecture = architecture};
    if (upgrade == "same-version") control.version = "2.0.0.1";
    if (upgrade == "older") control.version = "1.9.8.7";
    if (upgrade == "other-architecture")
        control.architecture = architecture == "amd64" ? "arm64" : "amd64";
    if (upgrade == "other-program") control.package = "vorlu-player";
    if (upgrade == "unreadable") control.readable = false;
    return control;
}

// A body that never ends, in chunks, until the client goes away.
void serveEndlessly(httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [](std::size_t, httplib::DataSink& sink) {
                                              static const std::string chunk(256 * 1024, 'x');
                                              return sink.write(chunk.data(), chunk.size());
                                          });
}

constexpr char kUsage[] =
    "usage: lanpo-standin-service [--port N] [--seed FILE] [--installer-size BYTES]\n"
    "                             [--installer-rate BYTES_PER_SECOND]\n"
    "                             [--signature good|bad|missing] [--log FILE]\n"
    "                             [--player session|plain|testbed|hostile|storm]\n"
    "                             [--page-delay MS]\n"
    "                             [--upgrade newer|same-version|older|other-architecture|\n"
    "                                        other-program|unreadable|endless]\n"
    "                             [--certificate FILE --private-key FILE]\n";

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[i + 1];
        if (key == "--port")
            options.port = std::stoi(value);
        else if (key == "--seed")
            options.seedFile = value;
        else if (key == "--installer-size")
            options.installerSize = std::stoull(value);
        else if (key == "--installer-rate")
            options.installerRate = std::stoull(value);
        else if (key == "--signature")
            options.signature = value;
        else if (key == "--log")
            options.logFile = value;
        else if (key == "--certificate")
            options.certificateFile = value;
        else if (key == "--private-key")
            options.privateKeyFile = value;
        else if (key == "--page-delay")
            options.pageDelayMs = std::stoi(value);
        else if (key == "--upgrade" && knownUpgrade(value))
            options.upgrade = value;
        // The media controls' storm page (MediaStormPage.h) at the player's address.
        else if (key == "--player" && value == "storm")
            options.player = value;
        else if (key == "--player" && (value == "session" || value == "plain" ||
                                       value == "testbed" || value == "hostile"))
            options.player = value;
        else
            return std::nullopt;
    }
    if (options.certificateFile.empty() != options.privateKeyFile.empty()) return std::nullopt;
    return options;
}

// The server matches routes against the decoded path; clients ask for it percent-encoded.
constexpr char kInstallerRoute[] = "/download/澜珀音乐盒_升级包\\.exe";
// The Debian packages, one per architecture ("amd64", "arm64", ...).
constexpr char kPackageRoute[] = "/download/澜珀音乐盒_升级包_([a-z0-9]{1,16})\\.deb";

// Hands out `bytes`, at `rate` bytes per second when that is not 0. `bytes` must outlive
// the response.
void serveSlowly(const std::string& bytes, std::size_t rate, httplib::Response& response) {
    response.set_content_provider(
        bytes.size(), "application/octet-stream",
        [&bytes, rate](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // With a rate set, hand out a tenth of a second's worth at a time.
            const std::size_t chunk =
                rate > 0 ? std::max<std::size_t>(rate / 10, 1) : std::size_t{64 * 1024};
            const std::size_t n = std::min(length, chunk);
            if (rate > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return sink.write(bytes.data() + offset, n);
        });
}

// An upgrade's bytes (see serveSlowly), or 404 where there is none.
void serveUpgrade(const standin::SignedInstaller* upgrade, std::size_t rate,
                  httplib::Response& response) {
    if (upgrade == nullptr) {
        response.status = 404;
        return;
    }
    serveSlowly(upgrade->bytes, rate, response);
}

// An upgrade's signature, or 404 where there is none (--signature missing).
void serveSignature(const standin::SignedInstaller* upgrade, httplib::Response& response) {
    if (upgrade == nullptr || upgrade->signatureBase64.empty()) {
        response.status = 404;
        return;
    }
    response.set_content(upgrade->signatureBase64, "text/plain");
}

// The signed upgrade the options ask for: made by `make` from a size, then signed as
// --signature says ("bad": the signature of a one byte larger one).
template <typename Make>
standin::SignedInstaller signedAsAsked(const Options& options, Make make) {
    standin::SignedInstaller signedBytes =
        standin::signWithSeed(make(options.installerSize), options.seedFile);
    if (options.signature == "bad") {
        signedBytes.signatureBase64 =
            standin::signWithSeed(make(options.installerSize + 1), options.seedFile)
                .signatureBase64;
    } else if (options.signature == "missing") {
        signedBytes.signatureBase64.clear();
    }
    return signedBytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = parseOptions(argc, argv);
    if (!parsed) {
        std::cerr << kUsage;
        return 2;
    }
    const Options& options = *parsed;
    const std::string track = standin::makeDemoTrack();
    standin::SignedInstaller installer;
    if (!options.seedFile.empty()) installer = signedAsAsked(options, standin::makeInstaller);

    std::mutex logMutex;
    std::ofstream log;
    if (!options.logFile.empty()) log.open(options.logFile, std::ios::app);

    const bool tls = !options.certificateFile.empty();
    std::unique_ptr<httplib::Server> served =
        tls ? std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(),
                                                   options.privateKeyFile.c_str())
            : std::make_unique<httplib::Server>();
    if (!served->is_valid()) {
        std::cerr << "cannot read the certificate or its key" << std::endl;
        return 1;
    }
    httplib::Server& server = *served;
    server.set_logger([&](const httplib::Request& request, const httplib::Response&) {
        const std::lock_guard lock(logMutex);
        if (log.is_open()) log << request.path << std::endl;
    });

    const auto html = [](const std::string& body) {
        return [body](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "text/html; charset=utf-8");
        };
    };
    const std::string playerBody = options.player == "plain"     ? standin::plainPlayerPage()
                                   : options.player == "testbed" ? standin::testbedPage()
                                   : options.player == "hostile" ? standin::hostilePage()
                                                                 : standin::playerPage();
    // The storm page and its iframe's, and their reports. Routes match in the order they
    // were made: this one comes before the usual player's.
    if (options.player == "storm")
        server.Get("/app/vorlu/index.asp", html(standin::mediaStormPage()));
    server.Get("/app/vorlu/storm/frame.html", html(standin::mediaStormFramePage()));
    server.Get(R"(/app/vorlu/storm/.*)", html("ok"));

    server.Get("/app/vorlu/index.asp", [playerBody, delay = options.pageDelayMs](
                                           const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        response.set_content(playerBody, "text/html; charset=utf-8");
    });
    // The test page's cookies: one meant to last a day, one for the session only.
    server.Get("/app/vorlu/testbed/cookie",
               [](const httplib::Request&, httplib::Response& response) {
                   response.set_header("Set-Cookie", "kept=1; Max-Age=86400; Path=/");
                   response.headers.emplace("Set-Cookie", "session=1; Path=/");
                   response.set_content("ok", "text/plain");
               });
    // An attachment whose suggested name tries to leave the download folder, and one that
    // breaks off after a quarter of what it announced.
    const std::string attachment = standin::attachmentBytes(200 * 1024);
    server.Get("/app/vorlu/testbed/attachment", [&attachment](const httplib::Request&,
                                                              httplib::Response& response) {
        response.set_header("Content-Disposition", R"(attachment; filename="../..\evil name.mp3")");
        response.set_content(attachment, "application/octet-stream");
    });
    server.Get("/app/vorlu/testbed/broken", [&attachment](const httplib::Request&,
                                                          httplib::Response& response) {
        response.set_header("Content-Disposition", R"(attachment; filename="broken.mp3")");
        response.set_content_provider(
            attachment.size(), "application/octet-stream",
            [&attachment](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= attachment.size() / 4) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    return false;
                }
                return sink.write(attachment.data() + offset,
                                  std::min<std::size_t>(length, 16 * 1024));
            });
    });
    server.Get(R"(/app/vorlu/testbed/.*)", html("ok"));
    // The hostile page's frame, and the files it tries to have saved (each under a name of
    // its own, so that every one that got through is seen).
    server.Get("/app/vorlu/hostile/frame", html(standin::hostileFramePage()));
    server.Get(R"(/app/vorlu/hostile/file/([a-z0-9-]{1,40}))", [](const httplib::Request& request,
                                                                  httplib::Response& response) {
        response.set_header("Content-Disposition", "attachment; filename=\"hostile-" +
                                                       std::string(request.matches[1]) + ".bin\"");
        response.set_content("not wanted", "application/octet-stream");
    });
    server.Get(R"(/app/vorlu/hostile/.*)", html("ok"));
    server.Get("/app/vorlu/plain.html", html(standin::plainPlayerPage()));
    server.Get("/app/vorlu/softpic/index.html", html(standin::updaterNewsPage()));
    server.Get("/app/vorlu/playing", html("ok"));
    // The player pages' reports of their playback, for the request log.
    server.Get(R"(/app/vorlu/state/(playing|paused|seeked)/\d+/\d+)", html("ok"));
    server.Get("/app/vorlu/cover.svg", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(standin::coverPicture(), "image/svg+xml");
    });
    server.Get("/app/vorlu/track.wav", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(track, "audio/wav");
    });
    for (const char* path : {"/", "/app", "/vorlu_beta1.2/sc.html", "/forum.php",
                             "/tv742thread-331-1-1.html", "/vorlu", "/t/vorlu"}) {
        server.Get(path, html(standin::simplePage(std::string("澜珀 ") + path)));
    }

    const standin::SignedInstaller* const setupProgram =
        installer.bytes.empty() ? nullptr : &installer;
    server.Get(kInstallerRoute, [&](const httplib::Request&, httplib::Response& response) {
        if (options.upgrade == "endless") return serveEndlessly(response);
        serveUpgrade(setupProgram, options.installerRate, response);
    });
    server.Get(std::string(kInstallerRoute) + "\\.sig",
               [&](const httplib::Request&, httplib::Response& response) {
                   serveSignature(setupProgram, response);
               });

    // Each architecture's package is made at its first request and kept (entries of a map
    // stay where they are, so a response may go on reading one while others are added).
    std::mutex packagesMutex;
    std::map<std::string, standin::SignedInstaller> packages;
    const auto packageFor =
        [&](const std::string& architecture) -> const standin::SignedInstaller* {
        if (options.seedFile.empty()) return nullptr;
        const std::lock_guard lock(packagesMutex);
        auto it = packages.find(architecture);
        if (it == packages.end()) {
            const auto make = [&architecture, &options](std::size_t size) {
                return standin::makeDebianPackage(controlFor(options.upgrade, architecture), size);
            };
            it = packages.emplace(architecture, signedAsAsked(options, make)).first;
        }
        return &it->second;
    };
    server.Get(kPackageRoute, [&](const httplib::Request& request, httplib::Response& response) {
        if (options.upgrade == "endless") return serveEndlessly(response);
        serveUpgrade(packageFor(request.matches[1]), options.installerRate, response);
    });
    server.Get(std::string(kPackageRoute) + "\\.sig",
               [&](const httplib::Request& request, httplib::Response& response) {
                   serveSignature(packageFor(request.matches[1]), response);
               });

    std::cout << "stand-in service on " << (tls ? "https" : "http")
              << "://127.0.0.1:" << options.port << std::endl;
    if (!server.listen("127.0.0.1", options.port)) {
        std::cerr << "cannot listen on 127.0.0.1:" << options.port << std::endl;
        return 1;
    }
    return 0;
}
