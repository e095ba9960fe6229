// Storage for the shape layer's vertex triples (three doubles: x, y, z).
// Triples are carved from fixed-size chunks, so a triple's address stays valid
// until the pool is cleared however many follow it (the GLU tessellator keeps
// those addresses until the polygon ends). Clearing keeps the chunks for the
// next shape: once warm, a frame's shapes allocate nothing per vertex. The
// pool keeps its peak size for the life of the program.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class ofVertexPool {
public:
    // A fresh triple (x, y, z), valid until clear().
    double* make(double x, double y, double z) {
        const std::size_t chunk = used_ / kTriplesPerChunk;
        if (chunk == chunks_.size()) {
            chunks_.emplace_back(new double[kTriplesPerChunk * 3]);
        }
        double* triple = chunks_[chunk].get() + (used_ % kTriplesPerChunk) * 3;
        triple[0] = x;
        triple[1] = y;
        triple[2] = z;
        ++used_;
        return triple;
    }

    // Releases every triple at once; their storage is reused by later make()s.
    void clear() { used_ = 0; }

private:
    // 24 KiB per chunk: a long trail curve fits in a few.
    static constexpr std::size_t kTriplesPerChunk = 1024;

    std::vector<std::unique_ptr<double[]>> chunks_;
    std::size_t used_ = 0;
};
