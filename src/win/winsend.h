// The HTTP seam's send function on WinHTTP: one synchronous exchange per call,
// bounded as a whole by the caller's deadline.
#pragma once
#include "http.h"

// A sendFn: http and https URLs, the system proxy settings, every answer
// header in order, the body up to bodyCap. No answer within the deadline (or
// a URL that cannot be parsed, a refused connection, a TLS failure) gives nullopt.
std::optional<httpResp> winSend(const httpReq& req, std::chrono::milliseconds deadline, size_t bodyCap);
