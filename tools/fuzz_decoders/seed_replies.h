#pragma once

#include "decoder_target.h"

// Valid replies of every kind the decoders read, as the server sends them, plus the shapes
// that sit next to a valid one (nulls, empty lists, a refusal), for the fuzzer to start from.
namespace SeedReplies {
QList<SeedInput> user();
QList<SeedInput> session();
QList<SeedInput> bundle();
QList<SeedInput> picture();
QList<SeedInput> workflow();
QList<SeedInput> workflowStep();
QList<SeedInput> version();
QList<SeedInput> envelope();
QList<SeedInput> errorBody();
} // namespace SeedReplies
