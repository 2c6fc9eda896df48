#pragma once

// Desktop OpenGL with every entry point declared; the GL library dispatches to the context that
// is current on the calling thread, whichever API made it current.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
