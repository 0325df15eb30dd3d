/* A library with one function and no runtime, built for other machines and systems than the
 * build's own, so that qrv can be handed a library it cannot load. */
int foreign_function(void) {
    return 1;
}
