#pragma once

namespace platform::imaging {

// Readies Exiv2 for use from several threads: its XMP parser must be set up once before any
// thread touches metadata, and its own messages go to our log instead of standard error.
// Cheap after the first call; every reader and writer of metadata calls it first.
void initialiseExiv2();

}  // namespace platform::imaging
