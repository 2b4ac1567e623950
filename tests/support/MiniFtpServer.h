#pragma once
// A small FTP server on a free port of 127.0.0.1: one control connection at a time, login,
// passive (EPSV) binary downloads with SIZE and RETR. Enough for curl to fetch a file and
// its signature, and to see the login of DownloadParams at work.

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <thread>

namespace lanpo::testing {

class MiniFtpServer {
public:
    MiniFtpServer(std::map<std::string, std::string, std::less<>> files, std::string user,
                  std::string password);
    ~MiniFtpServer();

    std::string url(std::string_view path) const;

private:
    void serve();
    void converse(int control);
    std::string answer(int control, std::string_view command, std::string_view argument);
    std::string retrieve(int control, std::string_view content);

    std::map<std::string, std::string, std::less<>> m_files;
    std::string m_user;
    std::string m_password;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_control{-1};
    std::atomic<bool> m_stopping{false};
    // Per conversation.
    std::string m_givenUser;
    bool m_loggedIn = false;
    int m_passive = -1;
    std::thread m_thread;
};

}  // namespace lanpo::testing
