// Finishing and writing one picture: downsampling, colour dilation under the
// mask, dither and JPEG output.
#include "picture_set.h"

#include <algorithm>

#include "jpeg_writer.h"

// The mask canvas is created only for kMask pictures, so p.mask stays null for kRed and kOpaque,
// and every later use in this file checks it first.
Picture::Picture(int width, int height, AlphaSource a, int ss, uint32_t s)
    : colour(width, height, ss), alpha(a), seed(s) {
  if (alpha == AlphaSource::kMask) mask = std::make_unique<Canvas>(width, height, ss);
}

// Jobs are appended group by group in this order, and only the language group receives the
// language list.
JobList AllPictureJobs(const std::vector<LanguageWords>& languages) {
  JobList jobs;
  AddFieldPictures(jobs);
  AddRiderPictures(jobs);
  AddWeaponPictures(jobs);
  AddPickupPictures(jobs);
  AddBossPictures(jobs);
  AddProjectilePictures(jobs);
  AddHudPictures(jobs);
  AddButtonPictures(jobs);
  AddPagePictures(jobs);
  AddScreenPictures(jobs);
  AddLanguagePictures(jobs, languages);
  return jobs;
}

// Replaces the colour of every pixel outside the mask by the average of its
// already-set neighbours, ring by ring for `radius` rings, then fades the
// rest to black: linear filtering then never pulls a dark fringe inward.
static void DilateUnderMask(std::vector<float>& rgb, const std::vector<float>& mask, int w, int h,
                            float insideLevel, int radius) {
  // The mask is read as RGB triplets, so index 3 * i is the red of pixel i. Ring 0 is the seed
  // set: pixels whose mask red reaches insideLevel.
  std::vector<int> ring(static_cast<size_t>(w) * h, -1);  // -1 unset, else ring index
  for (size_t i = 0; i < ring.size(); ++i) {
    if (mask[3 * i] >= insideLevel) ring[i] = 0;
  }
  // Steps up to radius copy the plain neighbour average. Later steps scale it by 1 - 0.25 * (step
  // - radius), and this compounds through faded neighbours. With radius 4, step 5 gives 0.75, step
  // 6 gives 0.5 of an already faded value, and step 8 gives 0.
  for (int step = 1; step <= radius + 4; ++step) {
    std::vector<size_t> newly;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (ring[i] >= 0) continue;
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const size_t j = static_cast<size_t>(ny) * w + nx;
            // Only neighbours stamped in earlier steps count. Pixels filled in this pass are
            // collected in `newly` and stamped after the scan, so the result does not depend on
            // scan order.
            if (ring[j] < 0 || ring[j] >= step) continue;
            r += rgb[3 * j];
            g += rgb[3 * j + 1];
            b += rgb[3 * j + 2];
            ++n;
          }
        }
        // A pixel with no stamped neighbour yet waits for a later step.
        if (n == 0) continue;
        const float fade = step <= radius ? 1.0f : 1.0f - 0.25f * (step - radius);
        rgb[3 * i] = r / n * fade;
        rgb[3 * i + 1] = g / n * fade;
        rgb[3 * i + 2] = b / n * fade;
        newly.push_back(i);
      }
    }
    for (size_t i : newly) ring[i] = step;
  }
  // Pixels never reached become black. If no pixel reaches insideLevel, this is every pixel.
  for (size_t i = 0; i < ring.size(); ++i) {
    if (ring[i] < 0) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = 0.0f;
  }
}

// Each value is clamped to 0..1, scaled and rounded, so 0.5 becomes 128 and 1.2 becomes 255.
static std::vector<unsigned char> ToBytes(const std::vector<float>& v) {
  std::vector<unsigned char> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    out[i] = static_cast<unsigned char>(std::lround(Clamp01(v[i]) * 255.0f));
  }
  return out;
}

bool RenderPicture(const PictureJob& job, const std::string& textureDir,
                   std::vector<std::string>* archiveNames) {
  Picture p(job.width, job.height, job.alpha, job.ss, HashText(job.name));
  // The painter may change insideLevel, dilate and dither here, and the finishing steps below read
  // them afterwards.
  job.draw(p);
  const int w = job.width, h = job.height;
  std::vector<float> rgb = p.colour.Downsample();
  std::vector<float> mask;
  if (p.mask) {
    mask = p.mask->Downsample();
    // Red is copied into green and blue so the written mask is grey. Dilation reads only red.
    for (size_t i = 0; i < mask.size(); i += 3) mask[i + 1] = mask[i + 2] = mask[i];
    if (p.dilate) DilateUnderMask(rgb, mask, w, h, p.insideLevel, 4);
  }
  // For kRed pictures alpha comes from red, so the colour is flattened to its channel average.
  if (job.alpha == AlphaSource::kRed) {
    for (size_t i = 0; i < rgb.size(); i += 3) {
      const float v = (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3.0f;
      rgb[i] = rgb[i + 1] = rgb[i + 2] = v;
    }
  }
  if (p.dither > 0) {
    // Brightness noise on everything but exact black and exact white, so that
    // black surrounds stay flat and the 4-bit upload does not band.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float* c = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        const float hi = std::max(c[0], std::max(c[1], c[2]));
        if (hi < 0.04f || std::min(c[0], std::min(c[1], c[2])) > 0.985f) continue;
        // The same offset goes on all three channels, so only brightness moves. It depends on x, y
        // and the seed, and overshoot past 0..1 is clamped by ToBytes.
        const float n = (HashNoise(x, y, p.seed) * 2.0f - 1.0f) * p.dither;
        for (int k = 0; k < 3; ++k) c[k] += n;
      }
    }
  }
  const std::string base = textureDir + "/" + job.name;
  if (!WriteJpeg(base + ".jpg", w, h, ToBytes(rgb).data())) return false;
  // A name is recorded only after its file is written. If the mask write fails, the colour name is
  // already appended when false is returned.
  archiveNames->push_back("textures/" + job.name + ".jpg");
  if (p.mask) {
    if (!WriteJpeg(base + "_mask.jpg", w, h, ToBytes(mask).data())) return false;
    archiveNames->push_back("textures/" + job.name + "_mask.jpg");
  }
  return true;
}
