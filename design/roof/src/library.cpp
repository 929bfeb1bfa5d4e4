// libroofgenx.so and libroofgen.so: the kernel's units come in whole from their static library.
