// JUCE's software renderer state, copied, with its solid-colour, radial-gradient and plain image fills of ARGB
// images replaced by fills that do the same integer arithmetic on four pixels at once, and the edge tables of
// repeated shapes kept. Every other fill (linear gradients, transformed or tiled images, other pixel formats) is
// JUCE's own.

#include "QuickRenderer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <cstring>
#include <vector>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
    using namespace juce;
    using namespace juce::RenderingHelpers;

    //==============================================================================
    // The premultiplied blends of juce::PixelARGB, per 8-bit channel c of the destination d and the source s:
    //   blend (s):    out = min (255, s + ((d * (256 - s.alpha)) >> 8))
    //   blend (s, e): s' = (s * e) >> 8 first, then as blend (s')
    // Channels are done in 16-bit lanes, where no product or sum can overflow.

   #if defined (__SSE2__)
    inline __m128i blendLanes (__m128i dest16, __m128i src16)
    {
        // 256 - source alpha, spread over the four channels of each of the two pixels
        auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (src16, 0xff), 0xff);
        alpha = _mm_sub_epi16 (_mm_set1_epi16 (256), alpha);
        const auto scaled = _mm_srli_epi16 (_mm_mullo_epi16 (dest16, alpha), 8);
        return _mm_min_epi16 (_mm_add_epi16 (src16, scaled), _mm_set1_epi16 (255));
    }

    inline __m128i scaleLanes (__m128i src16, __m128i extraAlpha)
    {
        return _mm_srli_epi16 (_mm_mullo_epi16 (src16, extraAlpha), 8);
    }

    /** Four destination pixels blended with four source pixels, optionally scaled by an extra alpha first. */
    template <bool withExtraAlpha>
    inline void blendFour (uint32* dest, __m128i src, __m128i extraAlpha)
    {
        const auto zero = _mm_setzero_si128();
        const auto d = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (dest));
        auto sLo = _mm_unpacklo_epi8 (src, zero), sHi = _mm_unpackhi_epi8 (src, zero);

        if (withExtraAlpha)
        {
            sLo = scaleLanes (sLo, extraAlpha);
            sHi = scaleLanes (sHi, extraAlpha);
        }

        const auto lo = blendLanes (_mm_unpacklo_epi8 (d, zero), sLo);
        const auto hi = blendLanes (_mm_unpackhi_epi8 (d, zero), sHi);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest), _mm_packus_epi16 (lo, hi));
    }
   #endif

    //==============================================================================
    /** JUCE's pixel loops run their body at least once, whatever the width. */
    inline int atLeastOne (int width) noexcept    { return jmax (width, 1); }

    void blendLine (uint32* dest, PixelARGB colour, int width) noexcept
    {
        width = atLeastOne (width);
        int i = 0;

       #if defined (__SSE2__)
        const auto src = _mm_set1_epi32 ((int) colour.getNativeARGB());

        for (; i + 4 <= width; i += 4)
            blendFour<false> (dest + i, src, _mm_setzero_si128());
       #endif

        for (; i < width; ++i)
            reinterpret_cast<PixelARGB*> (dest + i)->blend (colour);
    }

    void replaceLine (uint32* dest, PixelARGB colour, int width) noexcept
    {
        std::fill (dest, dest + atLeastOne (width), colour.getNativeARGB());
    }

    /** Blends a run of source pixels onto the destination, scaled by `alphaLevel` unless it is 255 or more. */
    void blendRun (uint32* dest, const uint32* src, int width, int alphaLevel) noexcept
    {
        int i = 0;

        if (alphaLevel < 0xff)
        {
           #if defined (__SSE2__)
            const auto extraAlpha = _mm_set1_epi16 ((short) alphaLevel);

            for (; i + 4 <= width; i += 4)
                blendFour<true> (dest + i, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i)), extraAlpha);
           #endif

            for (; i < width; ++i)
                reinterpret_cast<PixelARGB*> (dest + i)->blend (*reinterpret_cast<const PixelARGB*> (src + i), (uint32) alphaLevel);

            return;
        }

       #if defined (__SSE2__)
        for (; i + 4 <= width; i += 4)
            blendFour<false> (dest + i, _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i)), _mm_setzero_si128());
       #endif

        for (; i < width; ++i)
            reinterpret_cast<PixelARGB*> (dest + i)->blend (*reinterpret_cast<const PixelARGB*> (src + i));
    }

    /** Blends one colour onto `width` pixels (none when width is 0) as blendRun would blend a run of it. */
    void blendConstant (uint32* dest, PixelARGB colour, int width, int alphaLevel) noexcept
    {
        int i = 0;
        const auto withExtraAlpha = alphaLevel < 0xff;

       #if defined (__SSE2__)
        const auto src = _mm_set1_epi32 ((int) colour.getNativeARGB());
        const auto extraAlpha = _mm_set1_epi16 ((short) alphaLevel);

        for (; i + 4 <= width; i += 4)
        {
            if (withExtraAlpha)
                blendFour<true> (dest + i, src, extraAlpha);
            else
                blendFour<false> (dest + i, src, extraAlpha);
        }
       #endif

        for (; i < width; ++i)
        {
            if (withExtraAlpha)
                reinterpret_cast<PixelARGB*> (dest + i)->blend (colour, (uint32) alphaLevel);
            else
                reinterpret_cast<PixelARGB*> (dest + i)->blend (colour);
        }
    }

    //==============================================================================
    /** EdgeTableFillers::SolidColour<PixelARGB, false>, with its lines blended four pixels at a time. */
    struct QuickSolidColour
    {
        QuickSolidColour (const Image::BitmapData& image, PixelARGB colour) : destData (image), sourceColour (colour) {}

        void setEdgeTableYPos (int y) noexcept                      { linePixels = (uint32*) destData.getLinePointer (y); }
        void handleEdgeTablePixel (int x, int alphaLevel) noexcept  { pixel (x)->blend (sourceColour, (uint32) alphaLevel); }
        void handleEdgeTablePixelFull (int x) noexcept              { pixel (x)->blend (sourceColour); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) noexcept
        {
            auto p = sourceColour;
            p.multiplyAlpha (alphaLevel);
            fillLine (linePixels + x, p, width);
        }

        void handleEdgeTableLineFull (int x, int width) noexcept    { fillLine (linePixels + x, sourceColour, width); }

        void handleEdgeTableRectangle (int x, int y, int width, int height, int alphaLevel) noexcept
        {
            auto p = sourceColour;
            p.multiplyAlpha (alphaLevel);

            while (--height >= 0)
            {
                setEdgeTableYPos (y++);
                fillLine (linePixels + x, p, width);
            }
        }

        void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
        {
            handleEdgeTableRectangle (x, y, width, height, 255);
        }

    private:
        PixelARGB* pixel (int x) const noexcept    { return reinterpret_cast<PixelARGB*> (linePixels + x); }

        static void fillLine (uint32* dest, PixelARGB colour, int width) noexcept
        {
            if (colour.getAlpha() >= 0xff)
                replaceLine (dest, colour, width);
            else
                blendLine (dest, colour, width);
        }

        const Image::BitmapData& destData;
        uint32* linePixels = nullptr;
        PixelARGB sourceColour;
    };

    //==============================================================================
    /*  GradientPixelIterators::Radial and TransformedRadial, evaluated for a run of pixels at once. The arithmetic is
        theirs step by step, in double precision with the same roundings (the lookup index rounds half to even, as
        juce::roundToInt does), so each pixel takes the same entry of the same table. */
    struct RadialRun
    {
        RadialRun (const ColourGradient& gradient, const AffineTransform& transform, bool untransformed,
                   const PixelARGB* colours, int numColours)
            : lookupTable (colours), numEntries (numColours), isTransformed (! untransformed),
              gx1 (gradient.point1.x), gy1 (gradient.point1.y)
        {
            auto diff = gradient.point1 - gradient.point2;
            maxDist = diff.x * diff.x + diff.y * diff.y;
            invScale = numEntries / std::sqrt (maxDist);

            if (isTransformed)
            {
                inverseTransform = transform.inverted();
                tM10 = inverseTransform.mat10;
                tM00 = inverseTransform.mat00;
            }
        }

        void setY (int y) noexcept
        {
            if (isTransformed)
            {
                auto floatY = (float) y;
                lineYM01 = inverseTransform.mat01 * floatY + inverseTransform.mat02 - gx1;
                lineYM11 = inverseTransform.mat11 * floatY + inverseTransform.mat12 - gy1;
            }
            else
            {
                dy = y - gy1;
                dy *= dy;
            }
        }

        /** The colours of the pixels x .. x + count - 1 of the current line. */
        void fill (uint32* out, int x, int count) const noexcept
        {
            int i = 0;

           #if defined (__SSE2__)
            const auto limit = _mm_set1_pd (maxDist);
            const auto scale = _mm_set1_pd (invScale);

            for (; i + 2 <= count; i += 2)
            {
                const auto px = _mm_set_pd ((double) (x + i + 1), (double) (x + i));
                __m128d distance;

                if (isTransformed)
                {
                    const auto yy = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (tM10), px), _mm_set1_pd (lineYM11));
                    const auto xx = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (tM00), px), _mm_set1_pd (lineYM01));
                    distance = _mm_add_pd (_mm_mul_pd (xx, xx), _mm_mul_pd (yy, yy));
                }
                else
                {
                    const auto xx = _mm_sub_pd (px, _mm_set1_pd (gx1));
                    distance = _mm_add_pd (_mm_mul_pd (xx, xx), _mm_set1_pd (dy));
                }

                const auto outside = _mm_movemask_pd (_mm_cmpge_pd (distance, limit));
                alignas (16) int index[4];
                _mm_store_si128 (reinterpret_cast<__m128i*> (index), _mm_cvtpd_epi32 (_mm_mul_pd (_mm_sqrt_pd (distance), scale)));

                for (int k = 0; k < 2; ++k)
                    out[i + k] = lookupTable[(outside & (1 << k)) != 0 ? numEntries : jmin (numEntries, index[k])].getNativeARGB();
            }
           #endif

            for (; i < count; ++i)
                out[i] = colourAt (x + i).getNativeARGB();
        }

        /** The pixels of x .. x + count - 1 inside the gradient's circle, as [first, end): those past it all take
            the last colour. The squared distance is a convex quadratic along the line, so the inside pixels are one
            run; its ends are found by solving for the circle, then settled by the same test colourAt makes. */
        std::pair<int, int> insideSpan (int x, int count) const noexcept
        {
            const auto end = x + count;
            const auto inside = [this] (int px) { return squaredDistance (px) < maxDist; };

            double a = 1.0, b = -gx1, e = 0.0, c = dy;

            if (isTransformed)
            {
                a = tM00;
                b = lineYM01;
                e = tM10;
                c = lineYM11 * lineYM11;
            }

            // d (px) = (a px + b)^2 + (e px + f)^2 = A px^2 + B px + C, with f^2 folded into c above
            const auto A = a * a + e * e;

            if (A < 1.0e-6)
                return { x, end };   // nearly constant along the line: leave it to the pixel-by-pixel colours

            const auto B = 2.0 * (a * b + e * (isTransformed ? lineYM11 : 0.0));
            const auto C = b * b + c - maxDist;
            const auto discriminant = B * B - 4.0 * A * C;
            const auto vertex = -B / (2.0 * A);

            double from = vertex, to = vertex;

            if (discriminant > 0.0)
            {
                const auto root = std::sqrt (discriminant) / (2.0 * A);
                from = vertex - root;
                to = vertex + root;
            }

            auto first = (int) jlimit ((double) x, (double) end, std::ceil (from));
            auto last = (int) jlimit ((double) x - 1.0, (double) end - 1.0, std::floor (to));

            if (first > last)
            {
                // Nothing inside by the formula; the pixel nearest the middle decides.
                first = last = (int) jlimit ((double) x, (double) end - 1.0, std::round (vertex));

                if (! inside (first))
                    return { x, x };
            }

            while (first > x && inside (first - 1))            --first;
            while (last < end - 1 && inside (last + 1))        ++last;
            while (first <= last && ! inside (first))          ++first;
            while (last >= first && ! inside (last))           --last;

            return first <= last ? std::pair<int, int> { first, last + 1 } : std::pair<int, int> { x, x };
        }

        double squaredDistance (int px) const noexcept
        {
            double x = px;

            if (isTransformed)
            {
                auto y = tM10 * x + lineYM11;
                x = tM00 * x + lineYM01;
                x *= x;
                x += y * y;
            }
            else
            {
                x -= gx1;
                x *= x;
                x += dy;
            }

            return x;
        }

        PixelARGB lastColour() const noexcept    { return lookupTable[numEntries]; }

        PixelARGB colourAt (int px) const noexcept
        {
            const auto x = squaredDistance (px);

            if (x >= maxDist)
                return lookupTable[numEntries];

            return lookupTable[jmin (numEntries, roundToInt (std::sqrt (x) * invScale))];
        }

        const PixelARGB* const lookupTable;
        const int numEntries;
        const bool isTransformed;
        const double gx1, gy1;
        double maxDist, invScale, dy = 0;
        double tM10 = 0, tM00 = 0, lineYM01 = 0, lineYM11 = 0;
        AffineTransform inverseTransform;
    };

    /** EdgeTableFillers::Gradient<PixelARGB, Radial or TransformedRadial>, a run at a time. */
    struct QuickRadialGradient
    {
        QuickRadialGradient (const Image::BitmapData& dest, const ColourGradient& gradient, const AffineTransform& transform,
                             bool untransformed, const PixelARGB* colours, int numColours)
            : radial (gradient, transform, untransformed, colours, numColours - 1), destData (dest)
        {
        }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = (uint32*) destData.getLinePointer (y);
            radial.setY (y);
        }

        void handleEdgeTablePixel (int x, int alphaLevel) noexcept
        {
            pixel (x)->blend (radial.colourAt (x), (uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) noexcept    { pixel (x)->blend (radial.colourAt (x)); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) noexcept
        {
            width = atLeastOne (width);
            const auto [first, end] = radial.insideSpan (x, width);

            // Past the gradient's circle every pixel takes its last colour.
            blendConstant (linePixels + x, radial.lastColour(), first - x, alphaLevel);
            blendConstant (linePixels + end, radial.lastColour(), x + width - end, alphaLevel);

            for (int done = first; done < end;)
            {
                const auto count = jmin (end - done, chunk);
                radial.fill (run, done, count);
                blendRun (linePixels + done, run, count, alphaLevel);
                done += count;
            }
        }

        void handleEdgeTableLineFull (int x, int width) noexcept    { handleEdgeTableLine (x, width, 255); }

        void handleEdgeTableRectangle (int x, int y, int width, int height, int alphaLevel) noexcept
        {
            while (--height >= 0)
            {
                setEdgeTableYPos (y++);
                handleEdgeTableLine (x, width, alphaLevel);
            }
        }

        void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
        {
            handleEdgeTableRectangle (x, y, width, height, 255);
        }

    private:
        static constexpr int chunk = 64;

        PixelARGB* pixel (int x) const noexcept    { return reinterpret_cast<PixelARGB*> (linePixels + x); }

        RadialRun radial;
        const Image::BitmapData& destData;
        uint32* linePixels = nullptr;
        uint32 run[chunk];
    };

    //==============================================================================
    /** EdgeTableFillers::ImageFill<PixelARGB, PixelARGB, false>: an untransformed ARGB image over ARGB pixels, whose
        full-strength rows copy every four opaque source pixels at once and blend the rest four at a time. */
    struct QuickImageFill
    {
        QuickImageFill (const Image::BitmapData& dest, const Image::BitmapData& src, int alpha, int x, int y)
            : destData (dest), srcData (src), extraAlpha (alpha + 1), xOffset (x), yOffset (y)
        {
        }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = (uint32*) destData.getLinePointer (y);
            sourceLine = (const uint32*) srcData.getLinePointer (y - yOffset);
        }

        void handleEdgeTablePixel (int x, int alphaLevel) noexcept
        {
            alphaLevel = (alphaLevel * extraAlpha) >> 8;
            pixel (x)->blend (source (x), (uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) noexcept    { pixel (x)->blend (source (x), (uint32) extraAlpha); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) noexcept
        {
            fillLine (x, width, (alphaLevel * extraAlpha) >> 8);
        }

        void handleEdgeTableLineFull (int x, int width) noexcept    { fillLine (x, width, extraAlpha); }

        void handleEdgeTableRectangle (int x, int y, int width, int height, int alphaLevel) noexcept
        {
            while (--height >= 0)
            {
                setEdgeTableYPos (y++);
                handleEdgeTableLine (x, width, alphaLevel);
            }
        }

        void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
        {
            while (--height >= 0)
            {
                setEdgeTableYPos (y++);
                handleEdgeTableLineFull (x, width);
            }
        }

    private:
        PixelARGB* pixel (int x) const noexcept          { return reinterpret_cast<PixelARGB*> (linePixels + x); }
        const PixelARGB& source (int x) const noexcept   { return *reinterpret_cast<const PixelARGB*> (sourceLine + (x - xOffset)); }

        void fillLine (int x, int width, int alphaLevel) noexcept
        {
            width = atLeastOne (width);
            auto* dest = linePixels + x;
            const auto* src = sourceLine + (x - xOffset);

            if (alphaLevel < 0xfe)
            {
                blendRun (dest, src, width, alphaLevel);
                return;
            }

            // A whole-strength row: JUCE blends each source pixel fully, which for an opaque one is a copy.
            int i = 0;

           #if defined (__SSE2__)
            for (; i + 4 <= width; i += 4)
            {
                const auto s = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i));
                const auto opaque = _mm_cmpeq_epi32 (_mm_srli_epi32 (s, 24), _mm_set1_epi32 (0xff));

                if (_mm_movemask_epi8 (opaque) == 0xffff)
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i), s);
                else
                    blendFour<false> (dest + i, s, _mm_setzero_si128());
            }
           #endif

            for (; i < width; ++i)
                reinterpret_cast<PixelARGB*> (dest + i)->blend (*reinterpret_cast<const PixelARGB*> (src + i));
        }

        const Image::BitmapData& destData;
        const Image::BitmapData& srcData;
        const int extraAlpha, xOffset, yOffset;
        uint32* linePixels = nullptr;
        const uint32* sourceLine = nullptr;
    };

    //==============================================================================
    /*  The edge tables of shapes filled again and again. Most of what the editor fills on every frame (the discs and
        rings of the centre visual) is the same path through the same transform into the same clip, and an edge table
        is a function of those three; building one is a good part of the cost of a fill. A shape's table is kept from
        the second time it is seen, so shapes that move every frame cost no copy. Used on the message thread only,
        where JUCE paints windows. */
    class ShapeCache : private DeletedAtShutdown
    {
    public:
        ~ShapeCache() override    { instance() = nullptr; }

        /** The edge table of a shape kept earlier, or nullptr. */
        EdgeTable* find (Rectangle<int> clip, const Path& path, const AffineTransform& transform)
        {
            const auto key = keyOf (clip, path, transform);

            for (auto i = entries.begin(); i != entries.end(); ++i)
            {
                auto& e = **i;

                if (e.key == key && e.clip == clip && sameTransform (e.transform, transform) && e.path == path)
                {
                    std::rotate (entries.begin(), i, std::next (i));   // most recently used first
                    return &entries.front()->edgeTable;
                }
            }

            lastMissedKey = key;
            return nullptr;
        }

        /** Called after find() missed with the table built instead: keeps it if the same shape was met before. */
        void offer (Rectangle<int> clip, const Path& path, const AffineTransform& transform, const EdgeTable& edgeTable)
        {
            const auto key = lastMissedKey;

            if (std::find (recentMisses.begin(), recentMisses.end(), key) == recentMisses.end())
            {
                recentMisses[nextMiss] = key;
                nextMiss = (nextMiss + 1) % recentMisses.size();
                return;
            }

            if (entries.size() == capacity)
                entries.pop_back();

            entries.insert (entries.begin(), std::make_unique<Entry> (Entry { key, clip, path, transform, edgeTable }));
        }

        /** The one cache, deleted with JUCE's other singletons when JUCE shuts down. */
        static ShapeCache& forMessageThread()
        {
            JUCE_ASSERT_MESSAGE_THREAD

            if (instance() == nullptr)
                instance() = new ShapeCache();

            return *instance();
        }

    private:
        static ShapeCache*& instance()
        {
            static ShapeCache* cache = nullptr;
            return cache;
        }

        struct Entry
        {
            uint64 key;
            Rectangle<int> clip;
            Path path;
            AffineTransform transform;
            EdgeTable edgeTable;
        };

        static bool sameTransform (const AffineTransform& a, const AffineTransform& b) noexcept
        {
            return a.mat00 == b.mat00 && a.mat01 == b.mat01 && a.mat02 == b.mat02
                && a.mat10 == b.mat10 && a.mat11 == b.mat11 && a.mat12 == b.mat12;
        }

        /** A hash of the clip, the transform and the path's bounds: it passes over most entries without comparing
            paths, which only a match of all three leads to. */
        static uint64 keyOf (Rectangle<int> clip, const Path& path, const AffineTransform& t) noexcept
        {
            uint64 h = 14695981039346656037ull;
            const auto mix = [&h] (uint32 v) { h = (h ^ v) * 1099511628211ull; };
            const auto mixFloat = [&mix] (float f) { uint32 bits; std::memcpy (&bits, &f, sizeof (bits)); mix (bits); };
            const auto bounds = path.getBounds();

            for (auto v : { clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight() })
                mix ((uint32) v);

            for (auto v : { t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12,
                            bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() })
                mixFloat (v);

            return h;
        }

        static constexpr size_t capacity = 48;
        std::vector<std::unique_ptr<Entry>> entries;
        std::array<uint64, 64> recentMisses {};
        size_t nextMiss = 0;
        uint64 lastMissedKey = 0;
    };

    //==============================================================================
    /** RenderingHelpers::SoftwareRendererSavedState, with quicker solid and radial fills of ARGB images. */
    class QuickSavedState : public SavedStateBase<QuickSavedState>
    {
        using BaseClass = SavedStateBase<QuickSavedState>;

    public:
        QuickSavedState (const Image& im, const RectangleList<int>& clipList, Point<int> origin)
            : BaseClass (clipList, origin), image (im)
        {
        }

        QuickSavedState (const QuickSavedState&) = default;
        QuickSavedState& operator= (const QuickSavedState&) = delete;

        QuickSavedState* beginTransparencyLayer (float opacity)
        {
            auto* s = new QuickSavedState (*this);

            if (clip != nullptr)
            {
                auto layerBounds = clip->getClipBounds();

                s->image = Image (Image::ARGB, layerBounds.getWidth(), layerBounds.getHeight(), true);
                s->transparencyLayerAlpha = opacity;
                s->transform.moveOriginInDeviceSpace (-layerBounds.getPosition());
                s->cloneClipIfMultiplyReferenced();
                s->clip->translate (-layerBounds.getPosition());
            }

            return s;
        }

        void endTransparencyLayer (QuickSavedState& finishedLayerState)
        {
            if (clip != nullptr)
            {
                auto layerBounds = clip->getClipBounds();

                auto g = image.createLowLevelContext();
                g->setOpacity (finishedLayerState.transparencyLayerAlpha);
                g->drawImage (finishedLayerState.image, AffineTransform::translation (layerBounds.getPosition()));
            }
        }

        using GlyphCacheType = GlyphCache<CachedGlyphEdgeTable<QuickSavedState>, QuickSavedState>;

        void drawGlyph (int glyphNumber, const AffineTransform& trans)
        {
            if (clip == nullptr)
                return;

            if (trans.isOnlyTranslation() && ! transform.isRotated)
            {
                auto& cache = GlyphCacheType::getInstance();
                Point<float> pos (trans.getTranslationX(), trans.getTranslationY());

                if (transform.isOnlyTranslated)
                {
                    cache.drawGlyph (*this, font, glyphNumber, pos + transform.offset.toFloat());
                }
                else
                {
                    pos = transform.transformed (pos);

                    Font f (font);
                    f.setHeight (font.getHeight() * transform.complexTransform.mat11);

                    auto xScale = transform.complexTransform.mat00 / transform.complexTransform.mat11;

                    if (std::abs (xScale - 1.0f) > 0.01f)
                        f.setHorizontalScale (xScale);

                    cache.drawGlyph (*this, f, glyphNumber, pos);
                }
            }
            else
            {
                auto fontHeight = font.getHeight();

                auto t = transform.getTransformWith (AffineTransform::scale (fontHeight * font.getHorizontalScale(), fontHeight)
                                                                     .followedBy (trans));

                std::unique_ptr<EdgeTable> et (font.getTypefacePtr()->getEdgeTableForGlyph (glyphNumber, t, fontHeight));

                if (et != nullptr)
                    fillShape (*new EdgeTableRegionType (*et), false);
            }
        }

        Rectangle<int> getMaximumBounds() const     { return image.getBounds(); }

        /** SavedStateBase::fillPath, with two savings that leave every pixel as it was. The shape's edge table spans
            only the shape's own rows of the clip, where JUCE's spans all of them (the further rows hold no edges); it
            keeps the clip's full width, because JUCE's rasteriser can place the edge of a nearly level segment well
            outside the shape's bounds and then stops it at the table's side. And a table kept from earlier is filled
            without a copy when the clip takes nothing from it. */
        void fillPath (const Path& path, const AffineTransform& t)
        {
            if (clip == nullptr)
                return;

            auto trans = transform.getTransformWith (t);
            auto clipRect = clip->getClipBounds();
            auto shapeRect = path.getBoundsTransformed (trans).getSmallestIntegerContainer();

            if (! shapeRect.intersects (clipRect))
                return;

            const auto rows = shapeRect.expanded (0, 1);
            const auto area = clipRect.getIntersection (clipRect.withY (rows.getY()).withHeight (rows.getHeight()));
            auto& cache = ShapeCache::forMessageThread();

            if (auto* kept = cache.find (area, path, trans))
            {
                if (clipLeavesWhole (kept->getMaximumBounds()))
                {
                    if (! kept->isEmpty())
                        fillWhole (*kept);
                }
                else
                {
                    fillShape (*new EdgeTableRegionType (*kept), false);
                }

                return;
            }

            auto* shape = new EdgeTableRegionType (area, path, trans);
            cache.offer (area, path, trans, shape->edgeTable);
            fillShape (*shape, false);
        }

        template <typename IteratorType>
        void renderImageTransformed (IteratorType& iter, const Image& src, int alpha, const AffineTransform& trans,
                                     Graphics::ResamplingQuality quality, bool tiledFill) const
        {
            Image::BitmapData destData (image, Image::BitmapData::readWrite);
            const Image::BitmapData srcData (src, Image::BitmapData::readOnly);
            EdgeTableFillers::renderImageTransformed (iter, destData, srcData, alpha, trans, quality, tiledFill);
        }

        template <typename IteratorType>
        void renderImageUntransformed (IteratorType& iter, const Image& src, int alpha, int x, int y, bool tiledFill) const
        {
            Image::BitmapData destData (image, Image::BitmapData::readWrite);
            const Image::BitmapData srcData (src, Image::BitmapData::readOnly);

            if (destData.pixelFormat == Image::ARGB && srcData.pixelFormat == Image::ARGB && destData.pixelStride == 4
                 && srcData.pixelStride == 4 && ! tiledFill)
            {
                QuickImageFill filler (destData, srcData, alpha, x, y);
                iter.iterate (filler);
                return;
            }

            EdgeTableFillers::renderImageUntransformed (iter, destData, srcData, alpha, x, y, tiledFill);
        }

        template <typename IteratorType>
        void fillWithSolidColour (IteratorType& iter, PixelARGB colour, bool replaceContents) const
        {
            Image::BitmapData destData (image, Image::BitmapData::readWrite);

            if (destData.pixelFormat == Image::ARGB && destData.pixelStride == 4 && ! replaceContents)
            {
                QuickSolidColour filler (destData, colour);
                iter.iterate (filler);
                return;
            }

            switch (destData.pixelFormat)
            {
                case Image::ARGB:   EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, (PixelARGB*) nullptr); break;
                case Image::RGB:    EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, (PixelRGB*) nullptr); break;
                case Image::SingleChannel:
                case Image::UnknownFormat:
                default:            EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, (PixelAlpha*) nullptr); break;
            }
        }

        template <typename IteratorType>
        void fillWithGradient (IteratorType& iter, ColourGradient& gradient, const AffineTransform& trans, bool isIdentity) const
        {
            HeapBlock<PixelARGB> lookupTable;
            auto numLookupEntries = gradient.createLookupTable (trans, lookupTable);
            jassert (numLookupEntries > 0);

            Image::BitmapData destData (image, Image::BitmapData::readWrite);

            if (destData.pixelFormat == Image::ARGB && destData.pixelStride == 4 && gradient.isRadial)
            {
                QuickRadialGradient filler (destData, gradient, trans, isIdentity, lookupTable, numLookupEntries);
                iter.iterate (filler);
                return;
            }

            switch (destData.pixelFormat)
            {
                case Image::ARGB:   EdgeTableFillers::renderGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity, (PixelARGB*) nullptr); break;
                case Image::RGB:    EdgeTableFillers::renderGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity, (PixelRGB*) nullptr); break;
                case Image::SingleChannel:
                case Image::UnknownFormat:
                default:            EdgeTableFillers::renderGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity, (PixelAlpha*) nullptr); break;
            }
        }

    private:
        /** True when clipping a shape of these bounds would take nothing away. */
        bool clipLeavesWhole (Rectangle<int> shapeBounds) const
        {
            auto* rectangles = dynamic_cast<RectangleListRegionType*> (clip.get());
            return rectangles != nullptr && rectangles->clip.containsRectangle (shapeBounds);
        }

        /** fillShape's fills for a shape that needs no clipping. */
        void fillWhole (const EdgeTable& shape)
        {
            if (fillType.isGradient())
            {
                auto g2 = *(fillType.gradient);
                g2.multiplyOpacity (fillType.getOpacity());
                auto t = transform.getTransformWith (fillType.transform).translated (-0.5f, -0.5f);

                bool isIdentity = t.isOnlyTranslation();

                if (isIdentity)
                {
                    g2.point1.applyTransform (t);
                    g2.point2.applyTransform (t);
                    t = {};
                }

                fillWithGradient (shape, g2, t, isIdentity);
            }
            else if (fillType.isTiledImage())
            {
                fillShape (*new EdgeTableRegionType (shape), false);
            }
            else
            {
                fillWithSolidColour (shape, fillType.colour.getPixelARGB(), false);
            }
        }

    public:
        Image image;
        Font font;
    };

    class QuickRenderer : public StackBasedLowLevelGraphicsContext<QuickSavedState>
    {
    public:
        QuickRenderer (const Image& image, Point<int> origin, const RectangleList<int>& clip)
            : StackBasedLowLevelGraphicsContext<QuickSavedState> (new QuickSavedState (image, clip, origin))
        {
        }
    };

    /** The default look of JUCE's components, whose windows paint through the quick renderer. */
    class QuickPaintingLookAndFeel : public LookAndFeel_V4
    {
    public:
        std::unique_ptr<LowLevelGraphicsContext> createGraphicsContext (const Image& imageToRenderOn, Point<int> origin,
                                                                        const RectangleList<int>& initialClip) override
        {
            return createQuickRenderer (imageToRenderOn, origin, initialClip);
        }
    };
}

std::unique_ptr<juce::LowLevelGraphicsContext> createQuickRenderer (const juce::Image& target, juce::Point<int> origin,
                                                                    const juce::RectangleList<int>& clip)
{
    return std::make_unique<QuickRenderer> (target, origin, clip);
}

void paintWindowsWithQuickRenderer()
{
    static QuickPaintingLookAndFeel lookAndFeel;

    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}
