#include "support/StandInSubDocs.h"

// The settings documents these tests make take stand-ins for the
// sub-documents whose subsystem a test does not register.
static ::testing::Environment* const kStandIns = ::testing::AddGlobalTestEnvironment(new StandInSubDocsEnvironment);
