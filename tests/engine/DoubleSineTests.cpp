#include "DoubleSine.h"
#include "RenderKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

/*  The vector sine against the correctly rounded sine: within one unit in the last place wherever the reduction to
    a quarter cycle serves, the library's own result beyond it, whatever the number of arguments and their place;
    and the same bits from every vector kernel this CPU has as from the plain render's instance. */
namespace
{
    struct NamedFill
    {
        const char* name;
        DoubleSine::Fill fill;
    };

    /** The plain render's instance first, then each vector kernel's. */
    std::vector<NamedFill> everyFill()
    {
        std::vector<NamedFill> fills { { "plain", DoubleSine::sines } };

        for (const auto kernel : RenderKernels::vectorKernels())
            fills.push_back ({ RenderKernels::name (kernel), RenderKernels::functionsFor (kernel)->fillSines });

        return fills;
    }

    constexpr double pi = 3.14159265358979323846;

    /** A number as the unevaluated sum of two doubles, about 106 bits: enough to round a sine correctly, computed
        here in plain double arithmetic because a C library's sine may be off by more than a unit (MinGW's is). */
    struct DoubleDouble
    {
        double hi = 0.0, lo = 0.0;
    };

    DoubleDouble twoSum (double a, double b)
    {
        const auto sum = a + b;
        const auto bPart = sum - a;
        return { sum, (a - (sum - bPart)) + (b - bPart) };
    }

    DoubleDouble quickTwoSum (double a, double b)   // |a| >= |b|
    {
        const auto sum = a + b;
        return { sum, b - (sum - a) };
    }

    DoubleDouble twoProduct (double a, double b)   // Dekker's: exact without a fused multiply-add
    {
        const auto split = [] (double x)
        {
            const auto scaled = 134217729.0 * x;   // 2^27 + 1
            const auto high = scaled - (scaled - x);
            return DoubleDouble { high, x - high };
        };

        const auto product = a * b;
        const auto [aHigh, aLow] = split (a);
        const auto [bHigh, bLow] = split (b);
        return { product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow };
    }

    DoubleDouble operator+ (DoubleDouble a, double b)
    {
        const auto sum = twoSum (a.hi, b);
        return quickTwoSum (sum.hi, sum.lo + a.lo);
    }

    DoubleDouble operator+ (DoubleDouble a, DoubleDouble b)
    {
        const auto high = twoSum (a.hi, b.hi);
        const auto low = twoSum (a.lo, b.lo);
        const auto partial = quickTwoSum (high.hi, high.lo + low.hi);
        return quickTwoSum (partial.hi, partial.lo + low.lo);
    }

    DoubleDouble operator* (DoubleDouble a, DoubleDouble b)
    {
        const auto product = twoProduct (a.hi, b.hi);
        return quickTwoSum (product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
    }

    DoubleDouble operator/ (DoubleDouble a, double b)
    {
        const auto quotient = a.hi / b;
        const auto back = twoProduct (quotient, b);
        return quickTwoSum (quotient, (((a.hi - back.hi) - back.lo) + a.lo) / b);
    }

    DoubleDouble operator- (DoubleDouble a)   { return { -a.hi, -a.lo }; }

    /** sin (r) or cos (r) for |r| up to about π/4, by the Taylor series until its terms fall below 2^-110. */
    DoubleDouble taylorSeries (DoubleDouble r, bool cosine)
    {
        const auto square = r * r;
        auto term = cosine ? DoubleDouble { 1.0 } : r;
        auto sum = term;

        for (int n = cosine ? 2 : 3; std::abs (term.hi) > 0x1p-110 * std::abs (sum.hi); n += 2)
        {
            term = -(term * square) / (double) (n * (n - 1));
            sum = sum + term;
        }

        return sum;
    }

    /** sin x rounded to the nearest double, for |x| up to DoubleSine::largestReduced. The multiple of π/2 is taken
        off in parts of 33 bits, whose products with the quadrant number are exact and whose differences from x,
        wherever they cancel, are exact too (Sterbenz), so arguments next to a multiple keep their low bits. */
    double correctlyRoundedSine (double x)
    {
        constexpr double halfPi[] = { 0x1.921fb544p+0, 0x1.0b4611a6p-34, 0x1.3198a2ep-69, 0x1.b839a252049c1p-104 };
        const auto k = std::nearbyint (x * (2.0 / pi));

        const auto nearest = x - k * halfPi[0];
        const auto r = (twoSum (nearest, -k * halfPi[1]) + -k * halfPi[2]) + -k * halfPi[3];

        const auto quadrant = ((long long) k % 4 + 4) % 4;
        const auto value = taylorSeries (r, quadrant % 2 == 1);
        return (quadrant >= 2 ? -value : value).hi;
    }

    /** The doubles in order as whole numbers, so that neighbours differ by one (−0 and +0 alike). */
    std::int64_t orderOf (double x)
    {
        std::int64_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    }

    std::int64_t unitsApart (double a, double b)
    {
        const auto d = orderOf (a) - orderOf (b);
        return d < 0 ? -d : d;
    }

    void addSweep (std::vector<double>& arguments, double from, double to, int steps)
    {
        for (int i = 0; i <= steps; ++i)
            arguments.push_back (from + (to - from) * i / steps);
    }

    /** The doubles around x, `reach` on each side. */
    void addNeighbours (std::vector<double>& arguments, double x, int reach)
    {
        auto below = x, above = x;
        arguments.push_back (x);

        for (int i = 0; i < reach; ++i)
        {
            below = std::nextafter (below, -INFINITY);
            above = std::nextafter (above, INFINITY);
            arguments.push_back (below);
            arguments.push_back (above);
        }
    }
}

TEST (DoubleSine, StaysWithinOneUnitOfTheCorrectlyRoundedSineAcrossTheReducedRange)
{
    std::vector<double> arguments;

    // Where the slow motions take their sines: phases over a cycle, and 0.37 or 0.41 of one plus an offset.
    addSweep (arguments, 0.0, 2.0 * pi, 20000);
    addSweep (arguments, 1.2, 0.41 * 2.0 * pi + 1.4, 20000);

    // Each quadrant's edges and the zeros, where the reduction cancels nearly every bit of the argument.
    for (int k = -8; k <= 8; ++k)
        addNeighbours (arguments, k * (pi / 2.0), 40);

    for (const double x : { pi / 4.0, 3.0 * pi / 4.0, 1.0e-300, 1.0e-8, 0.5, 1.0, 100.0, 12345.678, 99999.9, -99999.9 })
        addNeighbours (arguments, x, 3);

    addSweep (arguments, -30.0, 30.0, 20000);
    addSweep (arguments, -DoubleSine::largestReduced, DoubleSine::largestReduced, 20000);

    std::vector<double> reference;

    for (const double x : arguments)
        reference.push_back (correctlyRoundedSine (x));

    std::vector<double> plain (arguments.size());
    DoubleSine::sines (arguments.data(), plain.data(), (int) arguments.size());

    for (const auto& [name, fill] : everyFill())
    {
        std::vector<double> sines (arguments.size());
        fill (arguments.data(), sines.data(), (int) arguments.size());
        int misses = 0, sameBits = 0, otherBits = 0;

        for (size_t i = 0; i < arguments.size(); ++i)
        {
            const auto apart = unitsApart (sines[i], reference[i]);
            sameBits += apart == 0 ? 1 : 0;
            otherBits += orderOf (sines[i]) != orderOf (plain[i]) ? 1 : 0;

            if (apart > 1 && ++misses <= 10)
                ADD_FAILURE() << name << ": sin " << arguments[i] << " gave " << sines[i] << ", correctly rounded " << reference[i];
        }

        EXPECT_EQ (misses, 0) << name << ", of " << arguments.size();
        EXPECT_EQ (otherBits, 0) << name << ", of " << arguments.size() << " against the plain render's";

        // Each unit apart is a chance for a sum of sines to round to another float: the parts of the reduced
        // argument below its last bit, and the rounding of 1 − r²/2, keep most sines to the correctly rounded bits.
        EXPECT_GT (sameBits, 0.95 * (double) arguments.size()) << name;
    }
}

TEST (DoubleSine, ArgumentsBeyondTheReductionTakeTheLibrarySineInAnyPlace)
{
    const double beyond[] = { std::nextafter (DoubleSine::largestReduced, INFINITY), -2.0e5, 1.0e22, 1.0e300,
                              std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };

    // Each such argument in every place of a group of lanes and of a short remainder, among ordinary ones.
    for (const auto& [name, fill] : everyFill())
    {
        for (const double far : beyond)
        {
            for (size_t count = 1; count <= 17; ++count)
            {
                for (size_t place = 0; place < count; ++place)
                {
                    std::vector<double> values (count + 1, 1.0);
                    values[place] = far;
                    fill (values.data(), values.data(), (int) count);   // in place
                    EXPECT_EQ (values[count], 1.0) << name << ": past the end, " << count;

                    for (size_t i = 0; i < count; ++i)
                    {
                        const auto expected = std::sin (i == place ? far : 1.0);
                        const auto where = std::string (name) + ", " + std::to_string (far) + " at " + std::to_string (place) + " of "
                                           + std::to_string (count);

                        if (std::isnan (expected))
                            EXPECT_TRUE (std::isnan (values[i])) << where;
                        else
                            EXPECT_LE (unitsApart (values[i], expected), i == place ? 0 : 1) << where;
                    }
                }
            }
        }
    }
}
