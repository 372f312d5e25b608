// A program that does nothing once it runs: what it costs before main is what the
// libraries it is linked with cost when they load.
int main()
{
    return 0;
}
