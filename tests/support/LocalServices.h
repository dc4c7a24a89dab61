#pragma once
// LocalServices: the game's online services (tools/services/serve.py) on 127.0.0.1 for the tests
// of one suite, plain or over TLS with a test CA made for the run. The server is stopped and its
// folder removed with the object.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct LocalServicesOptions {
    bool tls = false;
    std::string remoteConfig = "{}";  // the body of /remote-config.json
    std::string settings = "[]";      // the body of the settings endpoint
};

class LocalServices {
public:
    explicit LocalServices(LocalServicesOptions options = {});
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    /// Empty when the server is up; otherwise why it is not.
    const std::string& problem() const { return failure; }
    /// "http://127.0.0.1:PORT" (https with TLS).
    const std::string& url() const { return base; }
    /// The same services answering with the bad answer `kind` (see tools/services/serve.py).
    std::string FaultUrl(const std::string& kind) const { return base + "/faults/" + kind; }
    /// The folder the server's downloadable worlds come from (tools/services/worlds).
    static std::filesystem::path worldsFolder();
    /// The CA that signed the server's certificate (TLS only).
    std::filesystem::path caFile() const { return folder / "tls" / "ca.pem"; }

    void SetRemoteConfig(const std::string& body) const;
    void SetSettings(const std::string& body) const;
    /// The event names the server has recorded, in the order they came.
    std::vector<std::string> ReceivedEvents() const;

private:
    std::filesystem::path folder;
    std::string base;
    std::string failure;
    int pid = -1;
};

/// An address on 127.0.0.1 where nothing listens.
std::string ClosedPortUrl();

}  // namespace testing_support
