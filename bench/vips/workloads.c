/* The image engine's workloads done by libvips in one process, each input decoded once, for
 * bench/compare_imagemagick.sh: the same work as ImagingWorkload on the same files, written as
 * uncompressed 8-bit RGBA TIFF as ours is, so that compare's difference counts every channel.
 * The vips command line needs a second process to add an alpha band, and decodes a file named
 * twenty times twenty times.
 *   usage: workloads blur|warp <photo> <output>
 *          workloads layers <canvas> <layer> <output>
 */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <vips/vips.h>

/* A Gaussian blur of sigma 10, its kernel cut where it falls below 0.01: three sigma, as ours
 * reaches (vips's default amplitude, 0.2, stops short of two). The edge pixels repeat outward. */
static int blur(VipsObject *context, VipsImage *photo, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 1);
    return vips_gaussblur(photo, &t[0], 10, "min_ampl", 0.01, NULL) || vips_addalpha(t[0], out, NULL);
}

/* Scaled by 1.1 and 0.95, then turned 7 degrees clockwise, about the photo's centre, read with
 * bilinear interpolation, transparent outside, on the photo's own frame. */
static int warp(VipsObject *context, VipsImage *photo, VipsImage **out)
{
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 1);
    const double turn = 7 * M_PI / 180, x = photo->Xsize / 2.0, y = photo->Ysize / 2.0;
    VipsInterpolate *bilinear = vips_interpolate_new("bilinear");
    VipsArrayInt *area = vips_array_int_newv(4, 0, 0, photo->Xsize, photo->Ysize);
    vips_object_local(context, bilinear);
    const int failed =
        vips_addalpha(photo, &t[0], NULL)
        || vips_affine(t[0], out, cos(turn) * 1.1, -sin(turn) * 0.95, sin(turn) * 1.1, cos(turn) * 0.95,
                       "interpolate", bilinear, "idx", -x, "idy", -y, "odx", x, "ody", y, "oarea", area, NULL);
    vips_area_unref(VIPS_AREA(area));
    return failed;
}

/* Twenty copies of the layer over the canvas in one composite, the n-th with its top left corner
 * n * (110, 45) pixels from the canvas's top left; the layer is decoded into memory once and
 * read from there by all twenty. */
static int layers(VipsObject *context, VipsImage *canvas, VipsImage *layer, VipsImage **out)
{
    enum { count = 20 };
    VipsImage *decoded = vips_image_copy_memory(layer);
    VipsImage *inputs[count + 1] = {canvas};
    int modes[count], x[count], y[count];
    if (!decoded)
        return -1;
    vips_object_local(context, decoded);
    for (int n = 0; n < count; ++n) {
        inputs[n + 1] = decoded;
        modes[n] = VIPS_BLEND_MODE_OVER;
        x[n] = n * 110;
        y[n] = n * 45;
    }
    VipsArrayInt *xs = vips_array_int_new(x, count), *ys = vips_array_int_new(y, count);
    const int failed = vips_composite(inputs, out, count + 1, modes, "x", xs, "y", ys, NULL);
    vips_area_unref(VIPS_AREA(xs));
    vips_area_unref(VIPS_AREA(ys));
    return failed;
}

int main(int argc, char **argv)
{
    if (VIPS_INIT(argv[0]))
        vips_error_exit(NULL);
    const char *work = argc > 1 ? argv[1] : "";
    const int single = (!strcmp(work, "blur") || !strcmp(work, "warp")) && argc == 4;
    if (!single && !(!strcmp(work, "layers") && argc == 5)) {
        fprintf(stderr, "usage: %s blur|warp <photo> <output>\n       %s layers <canvas> <layer> <output>\n", argv[0],
                argv[0]);
        return 2;
    }
    VipsObject *context = VIPS_OBJECT(vips_image_new());
    VipsImage **t = (VipsImage **) vips_object_local_array(context, 4);
    /* The photo or canvas is read once, top to bottom, as the output is written; the warp reads
     * it across rows. */
    const VipsAccess access = !strcmp(work, "warp") ? VIPS_ACCESS_RANDOM : VIPS_ACCESS_SEQUENTIAL;
    if (!(t[0] = vips_image_new_from_file(argv[2], "access", access, NULL))
        || (!single && !(t[1] = vips_image_new_from_file(argv[3], NULL))))
        vips_error_exit(NULL);
    const int failed = !strcmp(work, "blur")   ? blur(context, t[0], &t[2])
                       : !strcmp(work, "warp") ? warp(context, t[0], &t[2])
                                               : layers(context, t[0], t[1], &t[2]);
    /* In 8 bits, as ours writes: a 16-bit layer makes the composite 16-bit. */
    if (failed || vips_colourspace(t[2], &t[3], VIPS_INTERPRETATION_sRGB, NULL)
        || vips_tiffsave(t[3], argv[argc - 1], NULL))
        vips_error_exit(NULL);
    g_object_unref(context);
    vips_shutdown();
    return 0;
}
