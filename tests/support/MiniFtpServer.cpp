#include "MiniFtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace lanpo::testing {

namespace {

// A listening socket on a free port of 127.0.0.1; returns it and sets `port`.
int listenOnLoopback(int& port) {
    // The address's port is left at 0, so bind picks a free one and getsockname reads it back.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(fd, 4) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL makes a vanished client an error return rather than SIGPIPE; partial sends
        // loop until everything is sent.
        const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// One command line without its line end; false when the client has gone.
bool readLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    // Reads one byte at a time so nothing past the line end is consumed. Both CRLF and a bare LF
    // end a line.
    while (recv(fd, &c, 1, 0) == 1) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line += c;
    }
    return false;
}

}  // namespace

MiniFtpServer::MiniFtpServer(std::map<std::string, std::string, std::less<>> files,
                             std::string user, std::string password)
    : m_files(std::move(files)), m_user(std::move(user)), m_password(std::move(password)) {
    m_listener = listenOnLoopback(m_port);
    m_thread = std::thread([this] { serve(); });
}

MiniFtpServer::~MiniFtpServer() {
    m_stopping = true;
    // Shutdown makes the blocked accept4 in serve() fail so the thread returns. The socket is
    // closed only after the join, so its number cannot be reused while the thread may still use
    // it.
    shutdown(m_listener, SHUT_RDWR);
    // The atomic is read once. Shutdown rather than close makes the thread's recv return, and the
    // thread then closes the socket itself.
    if (const int control = m_control; control >= 0) shutdown(control, SHUT_RDWR);
    m_thread.join();
    close(m_listener);
}

std::string MiniFtpServer::url(std::string_view path) const {
    return "ftp://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void MiniFtpServer::serve() {
    while (!m_stopping) {
        const int control = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (control < 0) return;
        m_control = control;
        // A connection accepted while stopping is closed without a greeting.
        if (!m_stopping) converse(control);
        m_control = -1;
        close(control);
    }
}

void MiniFtpServer::converse(int control) {
    m_givenUser.clear();
    m_loggedIn = false;
    std::string line;
    if (!sendAll(control, "220 lanpo test ftp\r\n")) return;
    while (readLine(control, line)) {
        // Splits at the first space: "RETR a b.bin" gives command "RETR" and argument "a b.bin". A
        // line with no space is all command, with an empty argument.
        const auto blank = line.find(' ');
        const std::string command = line.substr(0, blank);
        const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (!sendAll(control, answer(control, command, argument))) break;
        // QUIT's 221 has already been sent when the loop ends.
        if (command == "QUIT") break;
    }
    // A listener left by an EPSV with no RETR after it is closed here.
    if (m_passive >= 0) close(m_passive);
    m_passive = -1;
}

std::string MiniFtpServer::answer(int control, std::string_view command,
                                  std::string_view argument) {
    if (command == "USER") {
        m_givenUser = argument;
        return "331 password please\r\n";
    }
    if (command == "PASS") {
        m_loggedIn = m_givenUser == m_user && argument == m_password;
        return m_loggedIn ? "230 logged in\r\n" : "530 login incorrect\r\n";
    }
    if (command == "QUIT") return "221 bye\r\n";
    // Every command below requires a successful PASS in this conversation.
    if (!m_loggedIn) return "530 not logged in\r\n";
    if (command == "PWD") return "257 \"/\" is the current folder\r\n";
    if (command == "CWD" || command == "TYPE") return "200 ok\r\n";
    if (command == "EPSV") {
        // A second EPSV replaces the earlier listener.
        if (m_passive >= 0) close(m_passive);
        int port = 0;
        m_passive = listenOnLoopback(port);
        return "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)\r\n";
    }
    // A leading slash is dropped, so "/a.bin" and "a.bin" both find the key "a.bin".
    const std::string name(argument.substr(argument.starts_with('/') ? 1 : 0));
    const auto file = m_files.find(name);
    if (command == "SIZE") {
        return file == m_files.end() ? "550 no such file\r\n"
                                     : "213 " + std::to_string(file->second.size()) + "\r\n";
    }
    if (command == "RETR")
        return file == m_files.end() ? "550 no such file\r\n" : retrieve(control, file->second);
    return "502 not implemented\r\n";
}

std::string MiniFtpServer::retrieve(int control, std::string_view content) {
    if (m_passive < 0) return "425 use EPSV first\r\n";
    // Blocks until the client connects to the passive port. The listener serves this one transfer,
    // so each RETR needs its own EPSV.
    const int data = accept4(m_passive, nullptr, nullptr, SOCK_CLOEXEC);
    close(m_passive);
    m_passive = -1;
    if (data < 0) return "425 no data connection\r\n";
    // The 150 goes out before the data. The 226 or 426 is returned for converse() to send after
    // the data socket is closed, which marks the file's end.
    const bool sent = sendAll(control, "150 sending\r\n") && sendAll(data, content);
    close(data);
    return sent ? "226 done\r\n" : "426 transfer aborted\r\n";
}

}  // namespace lanpo::testing
