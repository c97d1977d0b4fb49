// Loaded by the module tests.
extern "C" int jaqTestValue() {
    return 42;
}
