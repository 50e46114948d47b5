// The data side of the Home Assistant history: the request for 31 days of
// the Claude sensors, the merge of their state changes into samples, and
// the filling of gaps in fixed steps up to the present.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "history.h"
#include "homeassistant.h"
#include "http.h"
#include "timept.h"

// Exactly one of list (possibly empty) and err is meaningful: err set means failure.
struct haHistory {
    std::vector<sample> list;
    error err;
};

// "/api/history/period/<start>?end_time=…&filter_entity_id=…&minimal_response&no_attributes",
// times in UTC as "2025-01-01T10:00:00Z", the start path-escaped, the values query-escaped.
std::string haHistoryPath(const timept& start, const timept& end, const std::vector<std::string>& ids);

// GET the history of ents.list() from start to end and parseHAHistory of it,
// kept to start…end: a sample before start counts as the state at start.
// No IDs: errHANoSensor, nothing sent.
haHistory fetchHAHistory(const httpClient& c, const std::string& address, const std::string& token,
                         const timept& start, const haEntities& ents, const timept& end);

// Reads the answer (an array of arrays of state objects) in one streaming
// pass and merges its state changes into samples, ascending by time with no
// two at the same instant. Another shape of answer: errFormat.
haHistory parseHAHistory(std::string_view body, const haEntities& ents);

// The samples with copies every stepSec seconds in each gap and after the
// last sample up to end; a copy after its session reset time has sess 0 and
// no session reset time.
std::vector<sample> densify(std::span<const sample> list, int64_t stepSec, const timept& end);
