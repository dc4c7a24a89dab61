#pragma once
// The platform's web client, which the engine makes at start: libcurl on the desktop
// (CurlHttpClient.cpp), the browser's fetch in the page (FetchHttpClient.cpp).

#include "engine/net/Http.h"

#include <memory>

namespace engine {

class MainThreadQueue;

std::unique_ptr<IHttpClient> MakePlatformHttpClient(MainThreadQueue& mainThread, HttpClientOptions options);

}  // namespace engine
