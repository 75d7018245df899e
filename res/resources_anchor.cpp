// Holds the compiled-in assets; the resource objects are attached to this library.
