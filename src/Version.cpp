namespace scenovo {
const char *versionString()
{
    return SCENOVO_VERSION;
}
} // namespace scenovo
