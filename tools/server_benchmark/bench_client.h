#pragma once

#include <httplib.h>
#include <string>

// One kept-alive connection to the server, signed in as the benchmark's account.
class BenchClient {
public:
    struct Reply {
        int status = 0;
        std::string body;
        std::size_t bytes = 0; // of the body, also when it was not kept
        double ms = 0;
    };

    BenchClient(int port, const std::string& user, const std::string& password);

    Reply get(const std::string& path);
    // The body is counted and dropped as it arrives, never held.
    Reply download(const std::string& path);
    Reply upload(const std::string& path, const httplib::MultipartFormDataItems& items);

    // The path of a list query as the desktop client sends it.
    static std::string bundleList(int page, int limit, const std::string& search = {});
    static std::string encode(const std::string& text);

private:
    httplib::Headers headers() const;

    httplib::Client m_client;
    std::string m_token;
};
