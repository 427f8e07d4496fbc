#pragma once
// The settings document and the document window live below this library, so
// the program tells them which class is the I/O check sub-document
// (sub-document 3) and which views make page 6.
void RegisterIOCheck();
