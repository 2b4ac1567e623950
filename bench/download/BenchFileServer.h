#pragma once
// A loopback HTTP server for the benchmark: serves one large file and its signature,
// streaming the file from disk piece by piece instead of holding it in memory.

#include <httplib.h>

#include <string>
#include <thread>

namespace lanpo::bench {

class BenchFileServer {
public:
    BenchFileServer(std::string filePath, std::string urlPath, std::string signature);
    ~BenchFileServer();

    std::string url() const;

private:
    std::string m_filePath;
    std::string m_urlPath;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

}  // namespace lanpo::bench
